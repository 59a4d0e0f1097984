// Installs the built program into a temporary folder the way "make install"
// does, moves the installed tree elsewhere, and checks that the moved program
// still finds its SDK, that the SDK builds the skeleton project against its own
// libbe, that the desktop entry and the theme's icons are in place, and that
// uninstalling removes exactly what the install put there.
#include "tests/platform/develop/SdkTestSupport.h"

#include <File.h>
#include <GraphicsDefs.h>
#include <Resources.h>

#include <cairo.h>
#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const char* kPrefix = "/opt/vorn";

class DesktopInstall : public SdkTest {
protected:
	void SetUp() override
	{
		SdkTest::SetUp();
		unsetenv("DESTDIR");
		// Every install from this build writes the same manifest: one test at a time.
		fLock = open((std::string(VORN_BINARY_DIR) + "/install_test.lock").c_str(),
		             O_RDWR | O_CREAT | O_CLOEXEC, 0644);
		ASSERT_GE(fLock, 0);
		ASSERT_EQ(flock(fLock, LOCK_EX), 0);
	}

	void TearDown() override
	{
		unsetenv("DESTDIR");
		if (fLock >= 0)
			close(fLock);
		SdkTest::TearDown();
	}

	// Where the install puts things and where its lists are kept. Naming the
	// component keeps the lists apart from those of a real install.
	std::string Stage() { return Path("stage"); }
	std::string Installed() { return Stage() + kPrefix; }
	static std::string Manifest()
	{
		return std::string(VORN_BINARY_DIR) + "/install_manifest_Unspecified.txt";
	}
	static std::string Folders()
	{
		return std::string(VORN_BINARY_DIR) + "/install_folders_Unspecified.txt";
	}

	Result Install()
	{
		setenv("DESTDIR", Stage().c_str(), 1);
		Result result = Run({"cmake", "--install", VORN_BINARY_DIR, "--prefix", kPrefix,
		                     "--component", "Unspecified"},
		                    "");
		unsetenv("DESTDIR");
		return result;
	}

	Result Uninstall()
	{
		setenv("DESTDIR", Stage().c_str(), 1);
		Result result = Run({"cmake", "-DMANIFEST=" + Manifest(), "-DFOLDERS=" + Folders(), "-P",
		                     std::string(VORN_SOURCE_DIR) + "/scripts/uninstall.cmake"},
		                    "");
		unsetenv("DESTDIR");
		return result;
	}

	static std::vector<std::string> Lines(const std::string& text)
	{
		std::vector<std::string> lines;
		std::istringstream in(text);
		for (std::string line; std::getline(in, line);)
			lines.push_back(line);
		return lines;
	}

	// What ldd says a binary's library resolves to, or "<none>".
	std::string Resolved(const std::string& binary, const std::string& library)
	{
		Result ldd = Run({"ldd", binary}, "");
		EXPECT_EQ(ldd.status, 0) << ldd.output;
		EXPECT_EQ(ldd.output.find("not found"), std::string::npos) << ldd.output;
		for (const std::string& line : Lines(ldd.output)) {
			std::istringstream words(line);
			std::string name, arrow, path;
			if (words >> name >> arrow >> path && name == library && arrow == "=>")
				return fs::weakly_canonical(path).string();
		}
		return "<none>";
	}

	int fLock = -1;
};

// The opaque pixels of a B_CMAP8 icon resource of a program.
std::vector<bool> IconMask(const std::string& program, type_code type, int size)
{
	BFile file(program.c_str(), B_READ_ONLY);
	BResources resources(&file);
	size_t length = 0;
	const uint8* pixels = static_cast<const uint8*>(resources.LoadResource(type, 101, &length));
	std::vector<bool> mask;
	if (pixels == nullptr || length != (size_t)size * size)
		return mask;
	for (size_t i = 0; i < length; i++)
		mask.push_back(pixels[i] != B_TRANSPARENT_MAGIC_CMAP8);
	return mask;
}

TEST_F(DesktopInstall, MovedInstallFindsItsSdkAndBuildsTheSkeletonThenUninstalls)
{
	Result installed = Install();
	ASSERT_EQ(installed.status, 0) << installed.output;
	// The manifest names the files below the prefix, and they are in the staging folder.
	std::vector<std::string> manifest = Lines(ReadFile(Manifest()));
	EXPECT_GT(manifest.size(), 100u);
	for (const std::string& file : manifest) {
		EXPECT_EQ(file.rfind(std::string(kPrefix) + "/", 0), 0u) << file;
		EXPECT_TRUE(Exists(Stage() + file)) << file;
	}
	for (const char* file :
	     {"bin/vorn", "lib/vorn/sdk/bin/bemake", "lib/vorn/sdk/bin/finddir", "lib/vorn/sdk/bin/rc",
	      "lib/vorn/sdk/bin/vres", "lib/vorn/sdk/etc/makefile-engine",
	      "lib/vorn/sdk/include/Application.h", "lib/vorn/sdk/include/be/interface/Window.h",
	      "lib/vorn/sdk/lib/libbe.so", "lib/vorn/sdk/lib/libtracker.so",
	      "share/applications/vorn.desktop", "share/icons/hicolor/scalable/apps/vorn.svg"})
		EXPECT_TRUE(fs::exists(Installed() + "/" + file)) << file;

	// The whole tree moves to another folder.
	std::string moved = Path("elsewhere/vorn");
	fs::create_directories(Path("elsewhere"));
	fs::rename(Installed(), moved);
	std::string sdk = moved + "/lib/vorn/sdk";

	// The desktop entry starts vorn with the files given and offers it for sources.
	std::string entry = moved + "/share/applications/vorn.desktop";
	std::set<std::string> lines;
	for (const std::string& line : Lines(ReadFile(entry)))
		lines.insert(line);
	for (const char* line :
	     {"[Desktop Entry]", "Type=Application", "Name=Vorn", "Exec=vorn %F", "Icon=vorn",
	      "Categories=Development;IDE;",
	      "MimeType=text/x-csrc;text/x-chdr;text/x-c++src;text/x-c++hdr;text/x-makefile;"})
		EXPECT_EQ(lines.count(line), 1u) << line;
	if (system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
		Result valid = Run({"desktop-file-validate", entry}, "");
		EXPECT_EQ(valid.status, 0) << valid.output;
		EXPECT_EQ(valid.output, "");
	}

	// The theme's pictures are the program's own icons at each size: sampled on
	// the icon's grid, nearly every pixel is opaque where the icon's is.
	std::string vorn = moved + "/bin/vorn";
	std::vector<bool> large = IconMask(vorn, 'ICON', 32);
	std::vector<bool> mini = IconMask(vorn, 'MICN', 16);
	ASSERT_EQ(large.size(), 32u * 32);
	ASSERT_EQ(mini.size(), 16u * 16);
	for (int size : {16, 32, 48, 64, 128, 256}) {
		SCOPED_TRACE(size);
		std::string name = std::to_string(size);
		std::string png = moved + "/share/icons/hicolor/" + name + "x" + name + "/apps/vorn.png";
		cairo_surface_t* picture = cairo_image_surface_create_from_png(png.c_str());
		ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
		EXPECT_EQ(cairo_image_surface_get_format(picture), CAIRO_FORMAT_ARGB32);
		EXPECT_EQ(cairo_image_surface_get_width(picture), size);
		EXPECT_EQ(cairo_image_surface_get_height(picture), size);
		const std::vector<bool>& mask = size == 16 ? mini : large;
		int grid = size == 16 ? 16 : 32;
		const uint8* data = cairo_image_surface_get_data(picture);
		int stride = cairo_image_surface_get_stride(picture);
		int differing = 0;
		int opaque = 0;
		for (int y = 0; y < grid && cairo_image_surface_get_width(picture) == size; y++) {
			for (int x = 0; x < grid; x++) {
				int px = (2 * x + 1) * size / (2 * grid);
				int py = (2 * y + 1) * size / (2 * grid);
				uint32 argb;
				memcpy(&argb, data + py * stride + px * 4, 4);
				bool solid = (argb >> 24) >= 128;
				opaque += solid;
				differing += solid != mask[y * grid + x];
			}
		}
		cairo_surface_destroy(picture);
		EXPECT_GT(opaque, grid * grid / 3);
		EXPECT_LT(differing, grid * grid / 20);
	}
	std::string svg = ReadFile(moved + "/share/icons/hicolor/scalable/apps/vorn.svg");
	EXPECT_NE(svg.find("<svg"), std::string::npos);
	EXPECT_NE(svg.find("viewBox=\"0 0 32 32\""), std::string::npos);

	// A program of the kits where vorn is finds the SDK the install laid beside it.
	Result found = Run({sdk + "/bin/finddir", "B_SYSTEM_DEVELOP_DIRECTORY"}, "");
	EXPECT_EQ(found.output, sdk + "\n");
	fs::copy_file(sdk + "/bin/finddir", moved + "/bin/finddir");
	found = Run({moved + "/bin/finddir", "B_SYSTEM_DEVELOP_DIRECTORY"}, "");
	EXPECT_EQ(found.status, 0) << found.output;
	EXPECT_EQ(found.output, sdk + "\n");
	fs::remove(moved + "/bin/finddir");
	// The program, the tools and the libraries need nothing of the build tree.
	std::string build(VORN_BINARY_DIR);
	for (const char* binary :
	     {"bin/vorn", "lib/vorn/sdk/bin/bemake", "lib/vorn/sdk/bin/finddir",
	      "lib/vorn/sdk/bin/findpaths", "lib/vorn/sdk/bin/rc", "lib/vorn/sdk/bin/vres",
	      "lib/vorn/sdk/lib/libbe.so", "lib/vorn/sdk/lib/libtracker.so",
	      "lib/vorn/sdk/lib/libtranslation.so"}) {
		SCOPED_TRACE(binary);
		std::string libbe = Resolved(moved + "/" + binary, "libbe.so");
		EXPECT_TRUE(libbe == "<none>" || libbe == sdk + "/lib/libbe.so") << libbe;
		Result dynamic = Run({"readelf", "-d", moved + "/" + binary}, "");
		EXPECT_EQ(dynamic.status, 0) << dynamic.output;
		EXPECT_EQ(dynamic.output.find(build + "/"), std::string::npos) << dynamic.output;
	}

	// The skeleton project vorn carries builds with the moved SDK and links its libbe.
	{
		BFile file(vorn.c_str(), B_READ_ONLY);
		BResources resources(&file);
		size_t size = 0;
		const void* zip = resources.LoadResource('SKEL', 9, &size);
		ASSERT_NE(zip, nullptr);
		std::ofstream(Path("Skeleton.zip"), std::ios::binary)
		    .write(static_cast<const char*>(zip), size);
	}
	MakeFolder("work");
	Result unzipped = Run({"unzip", "-q", Path("Skeleton.zip")}, "work");
	ASSERT_EQ(unzipped.status, 0) << unzipped.output;
	Result built = Run({sdk + "/bin/bemake"}, "work/Skeleton");
	ASSERT_EQ(built.status, 0) << built.output;
	std::string program = Path("work/Skeleton/YourApp");
	ASSERT_TRUE(fs::is_regular_file(program)) << built.output;
	EXPECT_EQ(Resolved(program, "libbe.so"), sdk + "/lib/libbe.so");
	EXPECT_EQ(built.output.find(build + "/"), std::string::npos) << built.output;

	// Moved back, the install is undone to the last folder.
	fs::rename(moved, Installed());
	Result removed = Uninstall();
	EXPECT_EQ(removed.status, 0) << removed.output;
	EXPECT_TRUE(fs::is_empty(Stage())) << removed.output;
	EXPECT_FALSE(Exists(Manifest()));
	EXPECT_FALSE(Exists(Folders()));
}

TEST_F(DesktopInstall, UninstallKeepsWhatWasThereBefore)
{
	// A prefix in use: its own bin and applications folders, a file of another
	// program, and an empty folder it made.
	fs::create_directories(Installed() + "/bin");
	fs::create_directories(Installed() + "/share/applications");
	fs::create_directories(Installed() + "/share/icons/hicolor/48x48");
	MakeFile(std::string("stage") + kPrefix + "/share/applications/other.desktop", "kept");
	Result installed = Install();
	ASSERT_EQ(installed.status, 0) << installed.output;
	// Installing twice (an update) leaves one install to undo.
	installed = Install();
	ASSERT_EQ(installed.status, 0) << installed.output;
	// A file put into a folder the install made stays, with the folders above it.
	MakeFile(std::string("stage") + kPrefix + "/share/icons/hicolor/32x32/apps/note.txt", "mine");

	Result removed = Uninstall();
	ASSERT_EQ(removed.status, 0) << removed.output;
	std::set<std::string> left;
	for (const fs::directory_entry& entry : fs::recursive_directory_iterator(Stage()))
		left.insert(entry.path().string().substr(Stage().size()));
	std::string prefix = kPrefix;
	EXPECT_EQ(left, (std::set<std::string>{"/opt", prefix, prefix + "/bin", prefix + "/share",
	                                       prefix + "/share/applications",
	                                       prefix + "/share/applications/other.desktop",
	                                       prefix + "/share/icons", prefix + "/share/icons/hicolor",
	                                       prefix + "/share/icons/hicolor/48x48",
	                                       prefix + "/share/icons/hicolor/32x32",
	                                       prefix + "/share/icons/hicolor/32x32/apps",
	                                       prefix + "/share/icons/hicolor/32x32/apps/note.txt"}));

	// Without a manifest there is nothing to undo, and uninstall says so.
	removed = Uninstall();
	EXPECT_NE(removed.status, 0);
	EXPECT_NE(removed.output.find("no install manifest"), std::string::npos) << removed.output;
}

} // namespace
