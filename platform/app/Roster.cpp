// The roster: which programs answer to which signature, which ones run, and
// launching them. A running application holds a locked file named after its
// signature in the user's runtime folder; launched programs are started
// without a shell, every argument as one argv entry.
#include <Roster.h>

#include <Application.h>
#include <List.h>
#include <Message.h>

#include "platform/app/RosterPrivate.h"

#include <ctype.h>
#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <spawn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

static const BRoster sRoster;
const BRoster* be_roster = &sRoster;

namespace {

const char kVornSignature[] = "application/x-vnd.Vorn4";

// Folds case so that signatures differing only in case share one key. The cast to uint8 is needed
// because tolower is undefined for negative char values. NULL gives an empty string.
std::string Lower(const char* text)
{
	std::string result(text != NULL ? text : "");
	for (char& c : result)
		c = char(tolower(uint8(c)));
	return result;
}

struct Registration {
	std::string executable;
	uint32 flags;
};

// Maps lowercased signatures to what must be started for them, in the memory of this process only.
// The methods lock the map themselves, and Find copies the entry out, so the caller holds nothing
// that a later Set or Remove could change.
class Registry {
public:
	// This signature is known without a RegisterApplication call, and its empty executable makes
	// it start the running program again.
	Registry() { fApps[Lower(kVornSignature)] = Registration{"", B_MULTIPLE_LAUNCH}; }

	void Set(const char* signature, const char* executable, uint32 flags)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fApps[Lower(signature)] = Registration{executable != NULL ? executable : "", flags};
	}

	void Remove(const char* signature)
	{
		std::lock_guard<std::mutex> guard(fLock);
		fApps.erase(Lower(signature));
	}

	// An empty executable stands for the running program itself.
	bool Find(const char* signature, Registration* registration)
	{
		std::lock_guard<std::mutex> guard(fLock);
		auto found = fApps.find(Lower(signature));
		if (found == fApps.end())
			return false;
		*registration = found->second;
		return true;
	}

private:
	std::mutex fLock;
	std::map<std::string, Registration> fApps;
};

// Created on first use and never deleted, so it can still be used while static objects are
// destroyed at exit.
Registry& TheRegistry()
{
	static Registry* registry = new Registry;
	return *registry;
}

bool IsApplicationSignature(const char* type)
{
	// 12 is the length of "application/", so only the prefix is compared and whatever follows it
	// is accepted.
	return type != NULL && strncasecmp(type, "application/", 12) == 0;
}

bool IsMimeType(const char* type)
{
	if (type == NULL)
		return false;
	// Needs exactly one slash with text on both sides: "text/plain" passes, while "text", "text/",
	// "/plain" and "a/b/c" fail.
	const char* slash = strchr(type, '/');
	return slash != NULL && slash != type && slash[1] != '\0' && strchr(slash + 1, '/') == NULL &&
	       strlen(type) < B_MIME_TYPE_LENGTH;
}

// The folder that holds the running marks.
std::string RunningFolder()
{
	// A relative path is ignored, as it would change meaning with the working directory. The
	// fallback carries the user id, so user 1000 gets /tmp/vorn-runtime-1000.
	const char* runtime = getenv("XDG_RUNTIME_DIR");
	std::string base;
	if (runtime != NULL && runtime[0] == '/')
		base = runtime;
	else
		base = "/tmp/vorn-runtime-" + std::to_string(getuid());
	std::string folder = base + "/vorn-roster";
	// The results are not looked at, because the folders often exist already; the test below
	// decides whether they can be used.
	mkdir(base.c_str(), 0700);
	mkdir(folder.c_str(), 0700);
	// Only a folder of our own, never one another user put there for us.
	for (const std::string& path : {base, folder}) {
		// With lstat a symbolic link counts as a link and is refused, even when it leads to a
		// folder of this user. The empty result tells callers that there is no folder: RunningApps
		// then lists nothing and MarkRunning leaves no mark.
		struct stat st;
		if (lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid())
			return "";
	}
	return folder;
}

// Writes each byte of the lowercased signature as two hex digits, so "a/B" becomes "612f62". A
// slash thus cannot split the path, and the result has no dot, which leaves the dot free to
// separate the process id.
std::string HexName(const std::string& signature)
{
	static const char kDigits[] = "0123456789abcdef";
	std::string name;
	for (char c : Lower(signature.c_str())) {
		name += kDigits[(uint8(c) >> 4) & 0xf];
		name += kDigits[uint8(c) & 0xf];
	}
	return name;
}

struct RunningApp {
	team_id team;
	std::string signature;
	std::string executable;
	uint32 flags;
};

// This process's mark: the file stays locked while the process lives.
struct Mark {
	std::mutex lock;
	// -1 while the process has no mark; MarkRunning and UnmarkRunning test this value.
	int fd = -1;
	std::string path;
};

Mark& TheMark()
{
	static Mark* mark = new Mark;
	return *mark;
}

// A mark file is "pid\nsignature\nexecutable\nflags\n".
bool ReadMark(const std::string& path, RunningApp* app)
{
	int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
	if (fd < 0)
		return false;
	// The owner holds an exclusive lock, so a refused shared lock proves that it lives. The kernel
	// drops the lock when the process ends, even after a crash. This open is separate from the
	// owner's, so a process sees its own mark as alive too, and shared locks keep two readers from
	// taking each other for an owner.
	bool alive = flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
	if (!alive) {
		// Left by a process that ended.
		unlink(path.c_str());
		close(fd);
		return false;
	}
	char buffer[4096];
	// One byte stays free for the terminator that strtok_r needs.
	ssize_t size = read(fd, buffer, sizeof(buffer) - 1);
	close(fd);
	if (size <= 0)
		return false;
	buffer[size] = '\0';
	std::vector<std::string> lines;
	char* save = NULL;
	for (char* line = strtok_r(buffer, "\n", &save); line != NULL;
	     line = strtok_r(NULL, "\n", &save))
		lines.push_back(line);
	if (lines.size() < 4)
		return false;
	app->team = team_id(atoi(lines[0].c_str()));
	app->signature = lines[1];
	app->executable = lines[2];
	app->flags = uint32(strtoul(lines[3].c_str(), NULL, 10));
	// atoi gives 0 for text that is not a number, so such a mark is dropped here.
	return app->team > 0;
}

// Reads the folder anew on each call, so the result is a snapshot. A NULL signature lists the
// marks of all applications.
std::vector<RunningApp> RunningApps(const char* signature)
{
	std::vector<RunningApp> apps;
	std::string folder = RunningFolder();
	DIR* dir = folder.empty() ? NULL : opendir(folder.c_str());
	if (dir == NULL)
		return apps;
	// The dot ends the signature: without it "ab" (6162) would also match the marks of "abc"
	// (616263).
	std::string prefix = signature != NULL ? HexName(signature) + "." : "";
	while (dirent* entry = readdir(dir)) {
		std::string name = entry->d_name;
		// Names with a leading dot include the ".new." files of MarkRunning. Such a file may not
		// be locked yet, and ReadMark would delete it as a leftover.
		if (name[0] == '.' || name.compare(0, prefix.size(), prefix) != 0)
			continue;
		RunningApp app;
		if (ReadMark(folder + "/" + name, &app))
			apps.push_back(app);
	}
	closedir(dir);
	// Sorted by process id, so callers that take the front entry get the lowest id, whatever order
	// the folder is read in.
	std::sort(apps.begin(), apps.end(),
	          [](const RunningApp& a, const RunningApp& b) { return a.team < b.team; });
	return apps;
}

status_t FillInfo(const RunningApp& app, app_info* info)
{
	// On Linux the main thread has the same id as its process.
	info->thread = app.team;
	info->team = app.team;
	info->port = -1;
	info->flags = app.flags;
	snprintf(info->signature, sizeof(info->signature), "%s", app.signature.c_str());
	entry_ref ref;
	if (get_ref_for_path(app.executable.c_str(), &ref) == B_OK)
		info->ref = ref;
	return B_OK;
}

// Starts a program with the arguments, without a shell, and reaps it when it
// ends.
status_t Spawn(const std::string& file, const std::string& argv0,
               const std::vector<std::string>& arguments, bool searchPath, team_id* team)
{
	// The array only borrows the strings of the caller, which stay in place until the spawn call
	// returns. The closing NULL marks its end.
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(argv0.c_str()));
	for (const std::string& argument : arguments)
		argv.push_back(const_cast<char*>(argument.c_str()));
	argv.push_back(NULL);
	pid_t pid;
	// Both calls return the error number and do not report it through errno. Only the first one
	// looks through PATH for the file.
	int error = searchPath ? posix_spawnp(&pid, file.c_str(), NULL, NULL, argv.data(), environ)
	                       : posix_spawn(&pid, file.c_str(), NULL, NULL, argv.data(), environ);
	if (error != 0) {
		switch (error) {
			case ENOENT:
			case ENOTDIR:
				return B_LAUNCH_FAILED_APP_NOT_FOUND;
			case ENOMEM:
				return B_NO_MEMORY;
			default:
				return B_LAUNCH_FAILED_EXECUTABLE;
		}
	}
	// A child that nobody waits for would remain as a zombie. The detached thread waits so that
	// the caller need not, and holds the id by value because it outlasts this function. A wait
	// broken off by a signal is repeated.
	std::thread([pid] {
		int status;
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
		}
	}).detach();
	if (team != NULL)
		*team = pid;
	return B_OK;
}

// Asks the desktop to open each document or address.
status_t OpenWithDesktop(const std::vector<std::string>& documents, team_id* team)
{
	if (documents.empty())
		return B_LAUNCH_FAILED_NO_PREFERRED_APP;
	// Each document gets an opener process of its own. The first failure ends the loop but leaves
	// the earlier ones running, and team ends up with the id of the last process started.
	for (const std::string& document : documents) {
		// A name starting with '-' would be taken for an option.
		std::string argument = document[0] == '-' ? "./" + document : document;
		status_t status = Spawn("xdg-open", "xdg-open", {argument}, true, team);
		// The missing program is the opener, not the application asked for, so the code is
		// translated.
		if (status == B_LAUNCH_FAILED_APP_NOT_FOUND)
			return B_LAUNCH_FAILED_NO_PREFERRED_APP;
		if (status != B_OK)
			return status;
	}
	return B_OK;
}

bool IsExecutableFile(const char* path)
{
	struct stat st;
	// Folders usually have the execute bit as well, so only regular files count. stat follows
	// links, so a link to a program is accepted.
	return path != NULL && stat(path, &st) == 0 && S_ISREG(st.st_mode) && access(path, X_OK) == 0;
}

// The arguments a launch message stands for: the paths of its refs, or the
// arguments of a B_ARGV_RECEIVED message.
void AddMessageArguments(const BMessage* message, std::vector<std::string>& arguments)
{
	if (message == NULL)
		return;
	entry_ref ref;
	// The first index without a ref ends the loop; a ref without a path is skipped and does not
	// end it.
	for (int32 i = 0; message->FindRef("refs", i, &ref) == B_OK; i++) {
		if (ref.path() != NULL)
			arguments.push_back(ref.path());
	}
	if (message->what == B_ARGV_RECEIVED) {
		const char* argument;
		// Starts at 1 because entry 0 is the program name, which Spawn supplies itself.
		for (int32 i = 1; message->FindString("argv", i, &argument) == B_OK; i++)
			arguments.push_back(argument);
	}
}

// Fails for a negative count, or for a missing array when the count is above zero. NULL entries
// are left out, so the list can be shorter than argc.
bool ArgumentList(int argc, const char* const* args, std::vector<std::string>& arguments)
{
	if (argc < 0 || (argc > 0 && args == NULL))
		return false;
	for (int i = 0; i < argc; i++) {
		if (args[i] != NULL)
			arguments.push_back(args[i]);
	}
	return true;
}

status_t LaunchSignature(const char* signature, const std::vector<std::string>& arguments,
                         team_id* team)
{
	Registration registration;
	if (!TheRegistry().Find(signature, &registration))
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	uint32 launch = registration.flags & B_LAUNCH_MASK;
	// For these two modes a running instance wins: nothing is started, and the caller gets the
	// lowest matching process id along with B_ALREADY_RUNNING.
	if (launch == B_SINGLE_LAUNCH || launch == B_EXCLUSIVE_LAUNCH) {
		std::vector<RunningApp> running = RunningApps(signature);
		if (!running.empty()) {
			if (team != NULL)
				*team = running.front().team;
			return B_ALREADY_RUNNING;
		}
	}
	if (registration.executable.empty()) {
		// The running program: its image, even if the file was replaced.
		return Spawn("/proc/self/exe", kit::SelfExecutable(), arguments, false, team);
	}
	return Spawn(registration.executable, registration.executable, arguments, false, team);
}

// The order of the tests matters. A registered name starts its program whatever its form; an
// unregistered "application/" name is reported as not found; a malformed type is a bad value. What
// remains, such as "text/plain", goes to the desktop, which gets the documents but not the type.
status_t LaunchType(const char* mimeType, const std::vector<std::string>& arguments, team_id* team)
{
	if (mimeType == NULL)
		return B_BAD_VALUE;
	Registration registration;
	if (TheRegistry().Find(mimeType, &registration))
		return LaunchSignature(mimeType, arguments, team);
	if (IsApplicationSignature(mimeType))
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	if (!IsMimeType(mimeType))
		return B_BAD_VALUE;
	return OpenWithDesktop(arguments, team);
}

status_t LaunchRef(const entry_ref* ref, const std::vector<std::string>& arguments, team_id* team)
{
	if (ref == NULL || ref->path() == NULL)
		return B_BAD_VALUE;
	struct stat st;
	if (stat(ref->path(), &st) != 0)
		return B_ENTRY_NOT_FOUND;
	// Programs are run with the arguments. Anything else, folders included, is handed to the
	// desktop as a document, by its path alone.
	if (IsExecutableFile(ref->path()))
		return Spawn(ref->path(), ref->path(), arguments, false, team);
	return OpenWithDesktop({ref->path()}, team);
}

} // namespace

namespace kit {

// A later call for the same signature replaces the earlier entry. A NULL executable is stored as
// empty and so means the running program.
void RegisterApplication(const char* signature, const char* executable, uint32 flags)
{
	if (signature != NULL)
		TheRegistry().Set(signature, executable, flags);
}

void UnregisterApplication(const char* signature)
{
	if (signature != NULL)
		TheRegistry().Remove(signature);
}

std::string SelfExecutable()
{
	char path[PATH_MAX];
	// readlink writes no terminator, so one byte is kept back for it. If it fails, the link itself
	// is returned, which can still be opened.
	ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
	if (length <= 0)
		return "/proc/self/exe";
	path[length] = '\0';
	return path;
}

void MarkRunning(const char* signature)
{
	Mark& mark = TheMark();
	std::lock_guard<std::mutex> guard(mark.lock);
	// The first mark stays until UnmarkRunning; further calls change nothing, even with another
	// signature.
	if (mark.fd >= 0 || signature == NULL)
		return;
	std::string folder = RunningFolder();
	if (folder.empty())
		return;
	std::string path = folder + "/" + HexName(signature) + "." + std::to_string(getpid());
	// Locked and filled before it gets its name, so no reader takes it for
	// the leftover of an ended process.
	std::string temporary = folder + "/.new." + std::to_string(getpid());
	// O_TRUNC empties a file left by an earlier process with the same id. O_CLOEXEC matters for
	// the lock: a launched program that inherited the descriptor would keep the lock, and the mark
	// would look alive after this process ended.
	int fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
	if (fd < 0)
		return;
	// Find leaves its argument alone when it fails, so an unregistered signature is marked with
	// B_MULTIPLE_LAUNCH.
	Registration registration{"", B_MULTIPLE_LAUNCH};
	TheRegistry().Find(signature, &registration);
	std::string text = std::to_string(getpid()) + "\n" + signature + "\n" + SelfExecutable() +
	                   "\n" + std::to_string(registration.flags) + "\n";
	// Lock, write and rename run in this order and stop at the first failure. The lock belongs to
	// the open file and not to its name, so it survives the rename, which also replaces an old
	// mark of the same name.
	if (flock(fd, LOCK_EX | LOCK_NB) != 0 ||
	    write(fd, text.data(), text.size()) != ssize_t(text.size()) ||
	    rename(temporary.c_str(), path.c_str()) != 0) {
		unlink(temporary.c_str());
		close(fd);
		return;
	}
	// The descriptor is kept open because closing it would release the lock and end the mark.
	mark.fd = fd;
	mark.path = path;
}

void UnmarkRunning()
{
	Mark& mark = TheMark();
	std::lock_guard<std::mutex> guard(mark.lock);
	if (mark.fd < 0)
		return;
	// The name goes while the lock is still held, so no reader finds this mark unlocked. Resetting
	// the fields afterwards lets MarkRunning be called again.
	unlink(mark.path.c_str());
	close(mark.fd);
	mark.fd = -1;
	mark.path.clear();
}

} // namespace kit

app_info::app_info() : thread(-1), team(-1), port(-1), flags(0)
{
	signature[0] = '\0';
}

app_info::~app_info() {}

BRoster::BRoster() {}

BRoster::~BRoster() {}

bool BRoster::IsRunning(const char* signature) const
{
	return signature != NULL && !RunningApps(signature).empty();
}

bool BRoster::IsRunning(entry_ref* ref) const
{
	// The error codes of TeamFor are negative, so any other value is a process id.
	return TeamFor(ref) >= 0;
}

team_id BRoster::TeamFor(const char* signature) const
{
	if (signature == NULL)
		return B_BAD_VALUE;
	std::vector<RunningApp> apps = RunningApps(signature);
	// With several instances the one with the lowest process id is returned.
	return apps.empty() ? team_id(B_ERROR) : apps.front().team;
}

team_id BRoster::TeamFor(entry_ref* ref) const
{
	if (ref == NULL || ref->path() == NULL)
		return B_BAD_VALUE;
	// Searches all marks, since their names hold the signature and not the executable. A mark
	// whose path gives no ref is passed over.
	for (const RunningApp& app : RunningApps(NULL)) {
		entry_ref appRef;
		if (get_ref_for_path(app.executable.c_str(), &appRef) == B_OK && appRef == *ref)
			return app.team;
	}
	return B_ERROR;
}

void BRoster::GetAppList(BList* teamIDList) const
{
	GetAppList(NULL, teamIDList);
}

void BRoster::GetAppList(const char* signature, BList* teamIDList) const
{
	if (teamIDList == NULL)
		return;
	// The item is the process id itself stored in the pointer, so it must not be dereferenced or
	// freed. Items are added to what the list already holds.
	for (const RunningApp& app : RunningApps(signature))
		teamIDList->AddItem(reinterpret_cast<void*>(addr_t(app.team)));
}

status_t BRoster::GetAppInfo(const char* signature, app_info* info) const
{
	if (signature == NULL || info == NULL)
		return B_BAD_VALUE;
	std::vector<RunningApp> apps = RunningApps(signature);
	if (apps.empty())
		return B_ERROR;
	return FillInfo(apps.front(), info);
}

status_t BRoster::GetAppInfo(entry_ref* ref, app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	team_id team = TeamFor(ref);
	if (team < 0)
		return B_ERROR;
	// This reads the folder a second time; if the application ended in between, the result is
	// B_BAD_TEAM_ID.
	return GetRunningAppInfo(team, info);
}

status_t BRoster::GetRunningAppInfo(team_id team, app_info* info) const
{
	if (info == NULL)
		return B_BAD_VALUE;
	for (const RunningApp& app : RunningApps(NULL)) {
		if (app.team == team)
			return FillInfo(app, info);
	}
	return B_BAD_TEAM_ID;
}

status_t BRoster::GetActiveAppInfo(app_info* info) const
{
	if (be_app == NULL)
		return B_ERROR;
	// The calling process stands for the active application. Without a mark from MarkRunning it is
	// not found.
	return GetRunningAppInfo(getpid(), info);
}

status_t BRoster::FindApp(const char* mimeType, entry_ref* app) const
{
	if (mimeType == NULL || app == NULL)
		return B_BAD_VALUE;
	Registration registration;
	if (TheRegistry().Find(mimeType, &registration)) {
		std::string path =
		    registration.executable.empty() ? kit::SelfExecutable() : registration.executable;
		return get_ref_for_path(path.c_str(), app) == B_OK ? status_t(B_OK)
		                                                   : B_LAUNCH_FAILED_APP_NOT_FOUND;
	}
	if (IsApplicationSignature(mimeType))
		return B_LAUNCH_FAILED_APP_NOT_FOUND;
	if (!IsMimeType(mimeType))
		return B_BAD_VALUE;
	// The desktop's opener handles every other type.
	const char* path = getenv("PATH");
	std::string folders = path != NULL ? path : "/usr/bin:/bin";
	size_t start = 0;
	// For "/usr/bin:/bin" (13 characters) the first round takes 0 to 8 and the second 9 to 13;
	// start is then 14 and the loop ends.
	while (start <= folders.size()) {
		size_t end = folders.find(':', start);
		if (end == std::string::npos)
			end = folders.size();
		std::string candidate = folders.substr(start, end - start) + "/xdg-open";
		if (IsExecutableFile(candidate.c_str()))
			return get_ref_for_path(candidate.c_str(), app);
		start = end + 1;
	}
	return B_LAUNCH_FAILED_NO_PREFERRED_APP;
}

status_t BRoster::FindApp(entry_ref* ref, entry_ref* app) const
{
	if (ref == NULL || app == NULL || ref->path() == NULL)
		return B_BAD_VALUE;
	struct stat st;
	if (stat(ref->path(), &st) != 0)
		return B_ENTRY_NOT_FOUND;
	if (IsExecutableFile(ref->path())) {
		*app = *ref;
		return B_OK;
	}
	return FindApp("application/octet-stream", app);
}

status_t BRoster::Broadcast(BMessage* message) const
{
	return Broadcast(message, be_app_messenger);
}

status_t BRoster::Broadcast(BMessage* message, BMessenger replyTo) const
{
	if (message == NULL)
		return B_BAD_VALUE;
	// Only this process's application can be reached.
	if (be_app != NULL)
		be_app_messenger.SendMessage(message, replyTo);
	return B_OK;
}

status_t BRoster::Launch(const char* mimeType, BMessage* initialMessage, team_id* appTeam) const
{
	std::vector<std::string> arguments;
	// The message is only read here: what the new program gets from it are command line arguments.
	AddMessageArguments(initialMessage, arguments);
	return LaunchType(mimeType, arguments, appTeam);
}

status_t BRoster::Launch(const char* mimeType, BList* messageList, team_id* appTeam) const
{
	std::vector<std::string> arguments;
	// All messages feed one launch, with their arguments joined in list order. A NULL list
	// launches without arguments. The list stores untyped pointers, so the cast relies on every
	// item being a BMessage.
	for (int32 i = 0; messageList != NULL && i < messageList->CountItems(); i++)
		AddMessageArguments(static_cast<BMessage*>(messageList->ItemAt(i)), arguments);
	return LaunchType(mimeType, arguments, appTeam);
}

status_t BRoster::Launch(const char* mimeType, int argc, const char* const* args,
                         team_id* appTeam) const
{
	std::vector<std::string> arguments;
	// A bad argument list is refused before anything is started.
	if (!ArgumentList(argc, args, arguments))
		return B_BAD_VALUE;
	return LaunchType(mimeType, arguments, appTeam);
}

status_t BRoster::Launch(const entry_ref* ref, const BMessage* initialMessage,
                         team_id* appTeam) const
{
	std::vector<std::string> arguments;
	AddMessageArguments(initialMessage, arguments);
	return LaunchRef(ref, arguments, appTeam);
}

status_t BRoster::Launch(const entry_ref* ref, const BList* messageList, team_id* appTeam) const
{
	std::vector<std::string> arguments;
	// As with a MIME type, the messages are merged into a single launch.
	for (int32 i = 0; messageList != NULL && i < messageList->CountItems(); i++)
		AddMessageArguments(static_cast<const BMessage*>(messageList->ItemAt(i)), arguments);
	return LaunchRef(ref, arguments, appTeam);
}

status_t BRoster::Launch(const entry_ref* ref, int argc, const char* const* args,
                         team_id* appTeam) const
{
	std::vector<std::string> arguments;
	if (!ArgumentList(argc, args, arguments))
		return B_BAD_VALUE;
	return LaunchRef(ref, arguments, appTeam);
}

void BRoster::AddToRecentDocuments(const entry_ref* document, const char* signature) const {}

void BRoster::AddToRecentFolders(const entry_ref* folder, const char* signature) const {}
