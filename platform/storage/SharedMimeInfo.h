// The freedesktop shared MIME database ($XDG_DATA_DIRS/mime, read only):
// which types it knows, their English comments and their simple globs.
#ifndef VORN_STORAGE_SHARED_MIME_INFO_H
#define VORN_STORAGE_SHARED_MIME_INFO_H

#include <string>
#include <vector>

namespace kit {

bool shared_mime_has(const char* type);
// The comment without a language; empty when there is none.
std::string shared_mime_comment(const char* type);
// Extensions of the globs "*.ext" for the type, without the dot.
std::vector<std::string> shared_mime_extensions(const char* type);
// The supertypes, and the types of a supertype ("super/sub").
std::vector<std::string> shared_mime_supertypes();
std::vector<std::string> shared_mime_subtypes(const char* supertype);

} // namespace kit

#endif
