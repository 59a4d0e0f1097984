#ifndef _ARCHIVABLE_H
#define _ARCHIVABLE_H
#include <KitHeaderBegin.h>

#include <SupportDefs.h>

class BMessage;

#define B_CLASS_FIELD "class"
#define B_ADD_ON_FIELD "add_on"

// An object that can be stored in a message and made again from it.
class BArchivable {
public:
	BArchivable();
	BArchivable(BMessage* from);
	virtual ~BArchivable();

	// Adds the class name under "class".
	virtual status_t Archive(BMessage* into, bool deep = true) const;
	static BArchivable* Instantiate(BMessage* from);

	virtual status_t Perform(perform_code d, void* arg);
	virtual status_t AllUnarchived(const BMessage* archive);
	virtual status_t AllArchived(BMessage* archive) const;
};

typedef BArchivable* (*instantiation_func)(BMessage*);

// True when the archive names the class (in any of its "class" values).
bool validate_instantiation(BMessage* from, const char* className);
// Makes the object an archive describes: the first of its "class" values
// whose Instantiate is found, among the kits' classes, the program's and its
// libraries', or else in the add-on or application the "add_on" signature
// names. NULL (errno B_BAD_VALUE) when none is found.
BArchivable* instantiate_object(BMessage* from, image_id* id);
BArchivable* instantiate_object(BMessage* from);
// Registers the function that makes objects of a class from their archive.
void register_instantiation_func(const char* className, instantiation_func function);
// The class's Instantiate, looked up in the program and its libraries.
instantiation_func find_instantiation_func(const char* className, const char* signature);
instantiation_func find_instantiation_func(const char* className);
// The same for the first of an archive's "class" values that is found.
instantiation_func find_instantiation_func(BMessage* archive);

#include <KitHeaderEnd.h>
#endif
