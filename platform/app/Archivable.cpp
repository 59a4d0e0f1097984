/*
 * Writes an object's class name into a message and finds the function that can rebuild the object
 * from it. A lookup tries registered functions first, then the mangled name of a static
 * Instantiate in the objects already loaded, and last an add-on found through the roster by
 * signature. instantiate_object runs this chain and calls the result. The registered functions and
 * the loaded add-ons are two process-wide tables, each with its own lock.
 */
#include <Archivable.h>

#include <Entry.h>
#include <Message.h>
#include <Path.h>
#include <Roster.h>

#include <cxxabi.h>
#include <dlfcn.h>
#include <errno.h>
#include <link.h>
#include <stdlib.h>
#include <string.h>

#include <map>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

struct Instantiators {
	std::mutex lock;
	std::map<std::string, instantiation_func> functions;
};

Instantiators& TheInstantiators()
{
	// Allocated and never freed, so the table can be used from static constructors and destructors
	// in whatever order they run.
	static Instantiators* instantiators = new Instantiators;
	return *instantiators;
}

// The add-ons loaded for archives, by image id (index + 1). They stay loaded:
// the objects made from them run their code.
struct AddOns {
	std::mutex lock;
	std::map<std::string, image_id> bySignature;
	std::vector<void*> handles;
};

AddOns& TheAddOns()
{
	static AddOns* addOns = new AddOns;
	return *addOns;
}

// "BView" -> "_ZN5BView11InstantiateEP8BMessage"; "ns::Name" nests.
std::string InstantiateSymbol(const char* className)
{
	// Each name part is preceded by its length: "ns::Name" gives
	// "_ZN2ns4Name11InstantiateEP8BMessage". An empty part, as in "::Name", gives an empty string,
	// which callers treat as not found.
	std::string symbol = "_ZN";
	const char* part = className;
	while (*part != '\0') {
		const char* end = strstr(part, "::");
		size_t length = end != NULL ? (size_t)(end - part) : strlen(part);
		if (length == 0)
			return std::string();
		symbol += std::to_string(length);
		symbol.append(part, length);
		part += length;
		if (end != NULL)
			part += 2;
	}
	return symbol + "11InstantiateEP8BMessage";
}

// Looks in every loaded object, also those loaded without global symbols.
int FindInObject(struct dl_phdr_info* info, size_t size, void* data)
{
	auto* search = static_cast<std::pair<const char*, void*>*>(data);
	// The main program is listed with an empty name; the RTLD_DEFAULT lookup in FindInProgram has
	// already covered it.
	if (info->dlpi_name == NULL || info->dlpi_name[0] == '\0')
		return 0;
	// RTLD_NOLOAD only yields a handle to what is already loaded. It still adds a reference, which
	// dlclose gives back without unloading the object.
	void* handle = dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD);
	if (handle == NULL)
		return 0;
	search->second = dlsym(handle, search->first);
	dlclose(handle);
	// A nonzero result ends the walk at the first object that has the symbol.
	return search->second != NULL ? 1 : 0;
}

instantiation_func FindInProgram(const char* className)
{
	std::string symbol = InstantiateSymbol(className);
	if (symbol.empty())
		return NULL;
	void* found = dlsym(RTLD_DEFAULT, symbol.c_str());
	if (found == NULL) {
		std::pair<const char*, void*> search(symbol.c_str(), nullptr);
		dl_iterate_phdr(FindInObject, &search);
		found = search.second;
	}
	return reinterpret_cast<instantiation_func>(found);
}

// Loads the add-on or application registered for a signature.
image_id LoadAddOn(const char* signature)
{
	AddOns& addOns = TheAddOns();
	// Held across the whole load, so two threads asking for one signature don't load it twice.
	// Failures are not recorded, and a later call tries again.
	std::lock_guard<std::mutex> guard(addOns.lock);
	auto known = addOns.bySignature.find(signature);
	if (known != addOns.bySignature.end())
		return known->second;
	entry_ref ref;
	BPath path;
	if (be_roster == NULL || be_roster->FindApp(signature, &ref) != B_OK ||
	    path.SetTo(&ref) != B_OK) {
		return B_ERROR;
	}
	// RTLD_LOCAL keeps the add-on's symbols out of the global scope, so FindInAddOn searches
	// through the stored handle.
	void* handle = dlopen(path.Path(), RTLD_LAZY | RTLD_LOCAL);
	if (handle == NULL)
		return B_ERROR;
	addOns.handles.push_back(handle);
	// Taken after the push, so the first add-on gets id 1 and is found at handles[0].
	image_id id = (image_id)addOns.handles.size();
	addOns.bySignature[signature] = id;
	return id;
}

instantiation_func FindInAddOn(image_id id, const char* className)
{
	AddOns& addOns = TheAddOns();
	std::lock_guard<std::mutex> guard(addOns.lock);
	if (id < 1 || id > (image_id)addOns.handles.size())
		return NULL;
	std::string symbol = InstantiateSymbol(className);
	if (symbol.empty())
		return NULL;
	return reinterpret_cast<instantiation_func>(dlsym(addOns.handles[id - 1], symbol.c_str()));
}

} // namespace

BArchivable::BArchivable() {}

BArchivable::BArchivable(BMessage* from) {}

BArchivable::~BArchivable() {}

status_t BArchivable::Archive(BMessage* into, bool deep) const
{
	if (into == NULL)
		return B_BAD_VALUE;
	// The dynamic type's name as the source spells it ("ns::Name").
	int status = 0;
	// typeid on the object gives its most derived class, even though this runs in the base. The
	// returned name is malloc'd and has to be freed here.
	char* name = abi::__cxa_demangle(typeid(*this).name(), NULL, NULL, &status);
	if (name == NULL)
		return B_ERROR;
	status_t result = into->AddString(B_CLASS_FIELD, name);
	free(name);
	return result;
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
	// An archive may list several class names, and a match with any of them is enough.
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
	// Registering a name again replaces the earlier function.
	instantiators.functions[className] = function;
}

instantiation_func find_instantiation_func(const char* className)
{
	if (className == NULL || className[0] == '\0')
		return NULL;
	{
		// The inner scope drops the lock before the slower search through the loaded objects.
		Instantiators& instantiators = TheInstantiators();
		std::lock_guard<std::mutex> guard(instantiators.lock);
		auto found = instantiators.functions.find(className);
		if (found != instantiators.functions.end())
			return found->second;
	}
	return FindInProgram(className);
}

instantiation_func find_instantiation_func(const char* className, const char* signature)
{
	instantiation_func function = find_instantiation_func(className);
	if (function != NULL || className == NULL || signature == NULL)
		return function;
	// Reached only when the program itself has no such class, so add-ons are loaded on demand.
	image_id id = LoadAddOn(signature);
	return id > 0 ? FindInAddOn(id, className) : NULL;
}

instantiation_func find_instantiation_func(BMessage* archive)
{
	if (archive == NULL)
		return NULL;
	const char* name;
	// Names are tried in the order stored, and the first with a function wins.
	for (int32 i = 0; archive->FindString(B_CLASS_FIELD, i, &name) == B_OK; i++) {
		instantiation_func function = find_instantiation_func(name);
		if (function != NULL)
			return function;
	}
	return NULL;
}

// The id is B_BAD_VALUE unless the function came out of an add-on loaded through the archive's
// B_ADD_ON_FIELD. A class found in the program therefore returns an object with that id, and
// failure shows as NULL with errno set.
BArchivable* instantiate_object(BMessage* from, image_id* id)
{
	if (id != NULL)
		*id = B_BAD_VALUE;
	if (from == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	instantiation_func function = find_instantiation_func(from);
	const char* signature;
	if (function == NULL && from->FindString(B_ADD_ON_FIELD, &signature) == B_OK) {
		image_id addOn = LoadAddOn(signature);
		const char* name;
		for (int32 i = 0;
		     addOn > 0 && function == NULL && from->FindString(B_CLASS_FIELD, i, &name) == B_OK;
		     i++) {
			function = FindInAddOn(addOn, name);
		}
		if (function != NULL && id != NULL)
			*id = addOn;
	}
	if (function == NULL) {
		errno = B_BAD_VALUE;
		return NULL;
	}
	return function(from);
}

BArchivable* instantiate_object(BMessage* from)
{
	return instantiate_object(from, NULL);
}
