/*
 * Creates, fills and backs up project folders, and works out where a makefile puts its program.
 * The archive and copy work is done by unzip, zip, cp and rm through RunProcess, and a status
 * other than 0 counts as failure where it is looked at. CreateProjectFolder unpacks in a scratch
 * folder and renames the result into place, so a failed unpacking leaves nothing under the final
 * name; UnfoldArchive unpacks straight into the given folder.
 */
#include "project/ProjectFolder.h"

#include "project/Process.h"

#include <Directory.h>
#include <Entry.h>
#include <Mime.h>
#include <Node.h>
#include <NodeInfo.h>
#include <Path.h>

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

namespace {

const char kExecutableType[] = "application/x-vnd.Be-elfexecutable";

// The name is appended to a folder path, so a slash or ".." would lead out of that folder.
bool IsUsableName(const char* name)
{
	return name != NULL && name[0] != '\0' && strcmp(name, ".") != 0 && strcmp(name, "..") != 0 &&
	       strchr(name, '/') == NULL;
}

// The status is dropped, so a scratch folder that stays behind does not change the caller's
// result.
void RemoveTree(const std::string& path)
{
	RunProcess({"rm", "-rf", "--", path});
}

// The value of "VARIABLE = value" (or :=, ?=) in a makefile line, when the
// line sets that variable.
bool Assignment(const std::string& line, const char* variable, std::string* value)
{
	size_t at = line.find_first_not_of(" \t");
	size_t length = strlen(variable);
	// This matches a prefix only: "OBJ_DIRS = x" passes here for OBJ_DIR, then fails below because
	// an S stands where '=' is expected.
	if (at == std::string::npos || line.compare(at, length, variable) != 0)
		return false;
	at = line.find_first_not_of(" \t", at + length);
	if (at == std::string::npos)
		return false;
	// Just one mark is skipped, so "+=" and "::=" do not count as assignments here.
	if (line[at] == ':' || line[at] == '?')
		at++;
	if (at >= line.size() || line[at] != '=')
		return false;
	std::string rest = line.substr(at + 1);
	size_t hash = rest.find('#');
	if (hash != std::string::npos)
		rest.erase(hash);
	// Trimming '\r' copes with CRLF makefiles: " out # note\r" is cut at the '#' and becomes
	// "out". Nothing after the '=' gives an empty value, still reported as an assignment.
	size_t first = rest.find_first_not_of(" \t\r");
	size_t last = rest.find_last_not_of(" \t\r");
	*value = first == std::string::npos ? "" : rest.substr(first, last - first + 1);
	return true;
}

} // namespace

bool WriteArchive(const char* path, const void* data, size_t size)
{
	// O_EXCL refuses any existing entry, a symbolic link included, so nothing is overwritten or
	// followed.
	int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
	if (fd < 0)
		return false;
	const char* bytes = static_cast<const char*>(data);
	size_t written = 0;
	// write() may take fewer bytes than asked; the loop carries on from where it stopped.
	while (written < size) {
		ssize_t n = write(fd, bytes + written, size - written);
		if (n < 0 && errno == EINTR)
			continue;
		if (n <= 0)
			break;
		written += size_t(n);
	}
	// close() can report a late write error, so it counts too; a partial file is removed.
	bool ok = close(fd) == 0 && written == size;
	if (!ok)
		unlink(path);
	return ok;
}

project_result UnfoldArchive(const char* folder, const char* name, const void* data, size_t size)
{
	std::string archive = std::string(folder) + "/" + name;
	// WriteArchive refuses an existing file, so a leftover of the same name has to go first.
	unlink(archive.c_str());
	if (!WriteArchive(archive.c_str(), data, size))
		return PROJECT_FETCH_FAILED;
	ProcessOptions options;
	options.directory = folder;
	// The child runs inside folder, which is why the bare name is enough. Without -o unzip would
	// ask before replacing, and its input is /dev/null.
	int status = RunProcess({"unzip", "-o", "-q", name}, options);
	unlink(archive.c_str());
	return status == 0 ? PROJECT_OK : PROJECT_UNPACK_FAILED;
}

project_result CreateProjectFolder(const char* folder, const char* name, const void* data,
                                   size_t size, entry_ref* made)
{
	if (!IsUsableName(name))
		return PROJECT_BAD_NAME;
	std::string target = std::string(folder) + "/" + name;
	struct stat st;
	// lstat also notices a dangling link, which stat would report as absent. This check only saves
	// the unpacking; the rename below decides.
	if (lstat(target.c_str(), &st) == 0)
		return PROJECT_EXISTS;
	// The scratch folder lies beside the target so that the rename stays within one file system.
	// mkdtemp writes the final name over the X's, hence the writable, terminated copy.
	std::string pattern = std::string(folder) + "/.vorn-project-XXXXXX";
	std::vector<char> temporary(pattern.begin(), pattern.end());
	temporary.push_back('\0');
	if (mkdtemp(temporary.data()) == NULL)
		return PROJECT_FETCH_FAILED;
	std::string scratch = temporary.data();
	std::string archive = scratch + "/vorn_temp.zip";
	project_result result = PROJECT_OK;
	if (!WriteArchive(archive.c_str(), data, size)) {
		result = PROJECT_FETCH_FAILED;
	} else {
		ProcessOptions options;
		options.directory = scratch.c_str();
		if (RunProcess({"unzip", "-n", "-q", "vorn_temp.zip"}, options) != 0)
			result = PROJECT_UNPACK_FAILED;
	}
	if (result == PROJECT_OK) {
		// An archive without "Skeleton" gets through unzip and fails at the rename, as
		// PROJECT_MOVE_FAILED.
		std::string unpacked = scratch + "/Skeleton";
		// Never onto an existing entry: rename() would replace an empty folder.
		if (renameat2(AT_FDCWD, unpacked.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0)
			result = errno == EEXIST ? PROJECT_EXISTS : PROJECT_MOVE_FAILED;
	}
	// Runs after success and failure alike, and takes the archive with it.
	RemoveTree(scratch);
	if (result != PROJECT_OK)
		return result;
	BEntry entry(target.c_str());
	if (!entry.Exists() || entry.GetRef(made) != B_OK)
		return PROJECT_OPEN_FAILED;
	return PROJECT_OK;
}

project_result BackupProject(const char* project, const char* folder, const char* name)
{
	if (!IsUsableName(name))
		return PROJECT_BAD_NAME;
	std::string backup = std::string(folder) + "/" + name;
	// mkdir fails when the folder exists, so a backup is not mixed into an older one of the same
	// name.
	if (mkdir(backup.c_str(), 0777) != 0)
		return PROJECT_FOLDER_FAILED;
	// zip resolves the archive path from inside project, so folder has to be absolute.
	ProcessOptions options;
	options.directory = project;
	// From inside the project, so that the names keep their folders and none
	// of them reaches zip as an option.
	std::string archive = backup + "/" + name;
	if (RunProcess({"zip", "-r", "-D", "-q", archive, "."}, options) != 0)
		return PROJECT_ZIP_FAILED;
	return PROJECT_OK;
}

bool CopyIntoProject(const char* file, const char* project)
{
	BPath source(file);
	if (source.InitCheck() != B_OK)
		return false;
	// cp replaces an existing file of this name without asking.
	std::string target = std::string(project) + "/" + source.Leaf();
	return RunProcess({"cp", "--", file, target}) == 0;
}

// Without OBJ_DIR the engine names its folder after the processor and the
// compiler ("objects.x86_64-cc13-release"); "obj.x86" where that is missing.
static std::string EngineObjects(const char* project)
{
	struct stat st;
	// An existing obj.x86 wins, however new the "objects." folders are.
	if (stat((std::string(project) + "/obj.x86").c_str(), &st) == 0)
		return "obj.x86";
	std::string newest = "obj.x86";
	time_t newestTime = 0;
	BDirectory directory(project);
	BEntry entry;
	while (directory.GetNextEntry(&entry) == B_OK) {
		char name[B_FILE_NAME_LENGTH];
		// The most recently modified folder wins; with equal times, the one listed later does.
		if (entry.GetName(name) == B_OK && strncmp(name, "objects.", 8) == 0 &&
		    entry.GetStat(&st) == B_OK && S_ISDIR(st.st_mode) && st.st_mtime >= newestTime) {
			newest = name;
			newestTime = st.st_mtime;
		}
	}
	return newest;
}

BString TargetFolder(const char* project)
{
	std::string makefile = std::string(project) + "/makefile";
	struct stat st;
	// The lower-case name goes first, as in make itself. If neither file opens, the loop below
	// reads no line and the folder comes from EngineObjects.
	if (stat(makefile.c_str(), &st) != 0)
		makefile = std::string(project) + "/Makefile";
	std::ifstream in(makefile);
	std::string line, target, objects, value;
	// The last assignment of each variable counts, and an empty one cancels those before it.
	// Values are taken as text, with no make variables expanded.
	while (std::getline(in, line)) {
		if (Assignment(line, "TARGET_DIR", &value))
			target = value;
		else if (Assignment(line, "OBJ_DIR", &value))
			objects = value;
	}
	std::string folder = !target.empty()    ? target
	                     : !objects.empty() ? objects
	                                        : EngineObjects(project);
	// folder has at least one character here, since EngineObjects falls back to "obj.x86". For
	// project "/p", "out" gives "/p/out" and "." gives "/p".
	if (folder[0] == '/')
		return BString(folder.c_str());
	BString path(project);
	if (folder != ".")
		path << "/" << folder.c_str();
	return path;
}

std::vector<std::string> ExecutablesIn(const char* folder)
{
	std::vector<std::string> found;
	BDirectory directory(folder);
	BEntry entry;
	// Passing true resolves symbolic links, so a link to a program is listed under the path of the
	// program itself.
	while (directory.GetNextEntry(&entry, true) == B_OK) {
		if (!entry.IsFile())
			continue;
		BNode node(&entry);
		BNodeInfo info(&node);
		char type[B_MIME_TYPE_LENGTH] = "";
		BPath path;
		// The file type decides, not the mode bits; a file without a type is skipped.
		if (info.GetType(type) == B_OK && strcmp(type, kExecutableType) == 0 &&
		    entry.GetPath(&path) == B_OK)
			found.push_back(path.Path());
	}
	return found;
}
