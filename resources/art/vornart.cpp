// vornart: draws the program's icons and the about picture, and writes the
// skeleton project's resource file.
//
//   vornart OUTDIR
//
// writes OUTDIR/vorn.icon (32 x 32) and OUTDIR/vorn.micn (16 x 16), both
// B_CMAP8 pixels, OUTDIR/vorn.signature, OUTDIR/about_bmap.png,
// OUTDIR/yourapp.rsrc, and the desktop's icons of the program in
// OUTDIR/hicolor/<size>/apps/vorn.png and OUTDIR/hicolor/scalable/apps/vorn.svg.

#include <AppDefs.h>
#include <AppFileInfo.h>
#include <Bitmap.h>
#include <File.h>
#include <GraphicsDefs.h>
#include <InterfaceDefs.h>
#include <Mime.h>

#include <cairo-svg.h>
#include <cairo.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

void Colour(cairo_t* cr, int rgb, double alpha = 1)
{
	cairo_set_source_rgba(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0,
	                      (rgb & 0xFF) / 255.0, alpha);
}

void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
	cairo_new_sub_path(cr);
	cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
	cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
	cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
	cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
	cairo_close_path(cr);
}

// The program's icon on a 32 x 32 grid: a page of coloured code lines with
// an orange badge holding a V.
void DrawVorn(cairo_t* cr)
{
	cairo_set_line_width(cr, 1.5);
	cairo_move_to(cr, 5, 2);
	cairo_line_to(cr, 19, 2);
	cairo_line_to(cr, 26, 9);
	cairo_line_to(cr, 26, 29);
	cairo_line_to(cr, 5, 29);
	cairo_close_path(cr);
	Colour(cr, 0xF4F7FB);
	cairo_fill_preserve(cr);
	Colour(cr, 0x1E3A5F);
	cairo_stroke(cr);
	cairo_move_to(cr, 19, 2);
	cairo_line_to(cr, 19, 9);
	cairo_line_to(cr, 26, 9);
	cairo_stroke(cr);

	const struct {
		double x, y, w;
		int rgb;
	} lines[] = {
	    {8, 7, 8, 0x2060C0},   {8, 11, 13, 0x208040}, {11, 15, 9, 0xC03020},
	    {11, 19, 6, 0x2060C0}, {8, 23, 7, 0x208040},
	};
	cairo_set_line_width(cr, 2);
	for (const auto& line : lines) {
		Colour(cr, line.rgb);
		cairo_move_to(cr, line.x, line.y);
		cairo_line_to(cr, line.x + line.w, line.y);
		cairo_stroke(cr);
	}

	cairo_arc(cr, 23, 23, 8, 0, 2 * M_PI);
	Colour(cr, 0xF08A10);
	cairo_fill_preserve(cr);
	cairo_set_line_width(cr, 1.2);
	Colour(cr, 0x8A4A00);
	cairo_stroke(cr);
	Colour(cr, 0xFFFFFF);
	const double v[][2] = {{18, 17}, {21, 17},   {23, 23},  {25, 17},
	                       {28, 17}, {24.5, 29}, {21.5, 29}};
	cairo_move_to(cr, v[0][0], v[0][1]);
	for (const auto& point : v)
		cairo_line_to(cr, point[0], point[1]);
	cairo_close_path(cr);
	cairo_fill(cr);
}

// The small icon, drawn on its own 16 x 16 grid so that the V stays sharp:
// the large icon's page and badge, with a V set pixel by pixel.
void DrawVornMini(cairo_t* cr)
{
	cairo_save(cr);
	cairo_scale(cr, 0.5, 0.5);
	DrawVorn(cr);
	cairo_restore(cr);
	cairo_arc(cr, 11.5, 11.5, 4.5, 0, 2 * M_PI);
	Colour(cr, 0xF08A10);
	cairo_fill(cr);
	const char* v[] = {"X...X", "X...X", ".X.X.", ".X.X.", "..X.."};
	Colour(cr, 0xFFFFFF);
	for (int y = 0; y < 5; y++) {
		for (int x = 0; x < 5; x++) {
			if (v[y][x] == 'X')
				cairo_rectangle(cr, 9 + x, 9 + y, 1, 1);
		}
	}
	cairo_fill(cr);
}

// The skeleton program's icon: a small window with a yellow title tab and a
// button.
void DrawSkeleton(cairo_t* cr)
{
	Colour(cr, 0xFFCB00);
	cairo_rectangle(cr, 3, 4, 15, 6);
	cairo_fill(cr);
	Colour(cr, 0xDDDDDD);
	cairo_rectangle(cr, 3, 10, 26, 19);
	cairo_fill_preserve(cr);
	cairo_set_line_width(cr, 1);
	Colour(cr, 0x404040);
	cairo_stroke(cr);
	Colour(cr, 0x6080B0);
	RoundRect(cr, 7, 21, 18, 5, 1.5);
	cairo_fill(cr);
	Colour(cr, 0x404040);
	cairo_rectangle(cr, 7, 14, 14, 2);
	cairo_fill(cr);
}

// Draws a drawing made on a grid x grid square at size x size pixels and
// maps the result to the system palette.
std::vector<uint8> IconPixels(void (*draw)(cairo_t*), int size, double grid = 32)
{
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
	cairo_t* cr = cairo_create(surface);
	// Palette colours only: blends between them would map to stray ones.
	cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
	cairo_scale(cr, size / grid, size / grid);
	draw(cr);
	cairo_destroy(cr);
	cairo_surface_flush(surface);

	const color_map* map = system_colors();
	const uint8* data = cairo_image_surface_get_data(surface);
	int stride = cairo_image_surface_get_stride(surface);
	std::vector<uint8> pixels((size_t)size * size);
	for (int y = 0; y < size; y++) {
		for (int x = 0; x < size; x++) {
			uint32 argb;
			memcpy(&argb, data + y * stride + x * 4, 4);
			uint32 alpha = argb >> 24;
			uint8 index = B_TRANSPARENT_MAGIC_CMAP8;
			if (alpha >= 128) {
				// Cairo's pixels are premultiplied.
				uint32 red = ((argb >> 16) & 0xFF) * 255 / alpha;
				uint32 green = ((argb >> 8) & 0xFF) * 255 / alpha;
				uint32 blue = (argb & 0xFF) * 255 / alpha;
				index = map->index_map[((red >> 3) << 10) | ((green >> 3) << 5) | (blue >> 3)];
			}
			pixels[(size_t)y * size + x] = index;
		}
	}
	cairo_surface_destroy(surface);
	return pixels;
}

bool WriteFile(const std::string& path, const std::vector<uint8>& bytes)
{
	FILE* file = fopen(path.c_str(), "wb");
	if (file == NULL)
		return false;
	bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
	return fclose(file) == 0 && written;
}

// A signature as its resource holds it, with the closing NUL.
std::vector<uint8> Signature(const char* signature)
{
	return std::vector<uint8>(signature, signature + strlen(signature) + 1);
}

// The about window's background: a soft sky with the icon and the name at
// the top, where the text above the picture leaves it free.
bool WriteAbout(const std::string& path)
{
	const int size = 300;
	cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size, size);
	cairo_t* cr = cairo_create(surface);
	cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, size);
	cairo_pattern_add_color_stop_rgb(sky, 0, 0.55, 0.74, 0.93);
	cairo_pattern_add_color_stop_rgb(sky, 0.35, 0.86, 0.92, 0.98);
	cairo_pattern_add_color_stop_rgb(sky, 1, 1, 1, 1);
	cairo_set_source(cr, sky);
	cairo_paint(cr);
	cairo_pattern_destroy(sky);

	// Gentle waves along the bottom.
	for (int i = 0; i < 3; i++) {
		double base = 250 + i * 16;
		cairo_move_to(cr, 0, base);
		for (int x = 0; x <= size; x += 10)
			cairo_line_to(cr, x, base + 6 * sin((x + i * 40) / 30.0));
		cairo_line_to(cr, size, size);
		cairo_line_to(cr, 0, size);
		cairo_close_path(cr);
		cairo_set_source_rgba(cr, 0.2, 0.45, 0.8, 0.12 + 0.06 * i);
		cairo_fill(cr);
	}

	cairo_save(cr);
	cairo_translate(cr, 12, 8);
	cairo_scale(cr, 1.4, 1.4);
	DrawVorn(cr);
	cairo_restore(cr);

	cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
	cairo_set_font_size(cr, 30);
	Colour(cr, 0x1E3A5F);
	cairo_move_to(cr, 64, 38);
	cairo_show_text(cr, "Vorn");
	cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
	cairo_set_font_size(cr, 11);
	cairo_move_to(cr, 66, 53);
	cairo_show_text(cr, "edit \xC2\xB7 build \xC2\xB7 run");
	cairo_destroy(cr);
	bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
	cairo_surface_destroy(surface);
	return written;
}

// A folder of the icon theme under out, made when missing.
std::string ThemeFolder(const std::string& out, const std::string& size)
{
	std::string folder = out + "/hicolor/" + size + "/apps";
	std::error_code error;
	std::filesystem::create_directories(folder, error);
	return folder;
}

// The program's icon for the desktop in true colour with soft edges: the small
// drawing at 16 pixels, the large one above, and a scalable picture.
bool WriteThemeIcons(const std::string& out)
{
	const int sizes[] = {16, 32, 48, 64, 128, 256};
	for (int size : sizes) {
		std::string name = std::to_string(size);
		std::string path = ThemeFolder(out, name + "x" + name) + "/vorn.png";
		double grid = size == 16 ? 16 : 32;
		cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
		cairo_t* cr = cairo_create(surface);
		cairo_scale(cr, size / grid, size / grid);
		(size == 16 ? DrawVornMini : DrawVorn)(cr);
		cairo_destroy(cr);
		bool written = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
		cairo_surface_destroy(surface);
		if (!written)
			return false;
	}
	std::string path = ThemeFolder(out, "scalable") + "/vorn.svg";
	cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 32, 32);
	cairo_t* cr = cairo_create(surface);
	DrawVorn(cr);
	cairo_destroy(cr);
	cairo_surface_finish(surface);
	bool written = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
	cairo_surface_destroy(surface);
	return written;
}

status_t SetIcon(BAppFileInfo& info, const std::vector<uint8>& pixels, int size, icon_size which)
{
	BBitmap icon(BRect(0, 0, size - 1, size - 1), B_CMAP8);
	status_t status = icon.ImportBits(pixels.data(), (int32)pixels.size(), size, 0, B_CMAP8);
	if (status == B_OK)
		status = info.SetIcon(&icon, which);
	return status;
}

bool WriteSkeletonResources(const std::string& path)
{
	remove(path.c_str());
	BFile file(path.c_str(), B_READ_WRITE | B_CREATE_FILE | B_ERASE_FILE);
	BAppFileInfo info(&file);
	if (file.InitCheck() != B_OK || info.InitCheck() != B_OK)
		return false;
	version_info version = {};
	version.major = 1;
	version.variety = 5; // final
	strcpy(version.short_info, "YourApp 1.0");
	strcpy(version.long_info, "YourApp 1.0, made from the Vorn skeleton project");
	return info.SetSignature("application/x-vnd.Vorn-skeleton") == B_OK &&
	       info.SetAppFlags(B_SINGLE_LAUNCH) == B_OK &&
	       info.SetVersionInfo(&version, B_APP_VERSION_KIND) == B_OK &&
	       SetIcon(info, IconPixels(DrawSkeleton, 32), 32, B_LARGE_ICON) == B_OK &&
	       SetIcon(info, IconPixels(DrawSkeleton, 16), 16, B_MINI_ICON) == B_OK;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc != 2) {
		fprintf(stderr, "usage: vornart OUTDIR\n");
		return 2;
	}
	std::string out = argv[1];
	const struct {
		const char* what;
		bool done;
	} steps[] = {
	    {"vorn.icon", WriteFile(out + "/vorn.icon", IconPixels(DrawVorn, 32))},
	    {"vorn.micn", WriteFile(out + "/vorn.micn", IconPixels(DrawVornMini, 16, 16))},
	    {"vorn.signature",
	     WriteFile(out + "/vorn.signature", Signature("application/x-vnd.Vorn4"))},
	    {"about_bmap.png", WriteAbout(out + "/about_bmap.png")},
	    {"yourapp.rsrc", WriteSkeletonResources(out + "/yourapp.rsrc")},
	    {"the theme's icons", WriteThemeIcons(out)},
	};
	for (const auto& step : steps) {
		if (!step.done) {
			fprintf(stderr, "vornart: cannot write %s in %s\n", step.what, out.c_str());
			return 1;
		}
	}
	return 0;
}
