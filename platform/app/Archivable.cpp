#include <Archivable.h>

#include <Message.h>

#include <string.h>

#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace {

struct Instantiators {
	std::mutex lock;
	std::map<std::string, instantiation_func> functions;
};

Instantiators& TheInstantiators()
{
	static Instantiators* instantiators = new Instantiators;
	return *instantiators;
}

} // namespace

BArchivable::BArchivable() {}

BArchivable::BArchivable(BMessage* from) {}

BArchivable::~BArchivable() {}

status_t BArchivable::Archive(BMessage* into, bool deep) const
{
	if (into == NULL)
		return B_BAD_VALUE;
	// The dynamic type's name as the compiler spells it.
	const char* name = typeid(*this).name();
	while (*name >= '0' && *name <= '9')
		name++;
	return into->AddString(B_CLASS_FIELD, name);
}

BArchivable* BArchivable::Instantiate(BMessage* from)
{
	return NULL;
}

status_t BArchivable::Perform(perform_code d, void* arg)
{
	return B_ERROR;
}

status_t BArchivable::AllUnarchived(const BMessage* archive)
{
	return B_OK;
}

status_t BArchivable::AllArchived(BMessage* archive) const
{
	return B_OK;
}

bool validate_instantiation(BMessage* from, const char* className)
{
	if (from == NULL || className == NULL)
		return false;
	const char* name;
	for (int32 i = 0; from->FindString(B_CLASS_FIELD, i, &name) == B_OK; i++) {
		if (strcmp(name, className) == 0)
			return true;
	}
	return false;
}

void register_instantiation_func(const char* className, instantiation_func function)
{
	if (className == NULL)
		return;
	Instantiators& instantiators = TheInstantiators();
	std::lock_guard<std::mutex> guard(instantiators.lock);
	instantiators.functions[className] = function;
}

instantiation_func find_instantiation_func(const char* className)
{
	if (className == NULL)
		return NULL;
	Instantiators& instantiators = TheInstantiators();
	std::lock_guard<std::mutex> guard(instantiators.lock);
	auto found = instantiators.functions.find(className);
	return found == instantiators.functions.end() ? NULL : found->second;
}

BArchivable* instantiate_object(BMessage* from)
{
	if (from == NULL)
		return NULL;
	const char* name;
	for (int32 i = 0; from->FindString(B_CLASS_FIELD, i, &name) == B_OK; i++) {
		instantiation_func function = find_instantiation_func(name);
		if (function != NULL)
			return function(from);
	}
	return NULL;
}
