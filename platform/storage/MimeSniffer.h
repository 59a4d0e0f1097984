// The file type a file's name and first bytes show.
#ifndef VORN_STORAGE_MIME_SNIFFER_H
#define VORN_STORAGE_MIME_SNIFFER_H

#include <stddef.h>
#include <string>

namespace kit {

// How many first bytes the content rules look at.
const size_t kSniffLength = 512;

// Type from the leaf name alone ("makefile", "x.cpp"); empty when unknown.
std::string type_for_name(const char* name);
// Type from the first bytes alone; empty when unknown. Strong signatures
// (ELF, PNG, zip...) first, then SVG and plain text.
std::string type_for_content(const unsigned char* bytes, size_t length);

// Type of the node at path: folders are "application/x-vnd.Be-directory";
// files go by strong content signatures, then their name, then weak content
// rules. Empty when nothing is recognised.
std::string sniff_type(const char* path);

} // namespace kit

#endif
