/*
 * Draws labelled placeholder tiles with cairo and Pango and returns them as PNG bytes in memory.
 * Each tile is a rounded rectangle coloured from its label, with the label centred on it, and a
 * machine's set pairs such images with the file names built from its name.
 */
#include "SymbolTiles.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace {

// Cairo hands over the PNG in pieces, so each call appends to the string behind `closure`.
cairo_status_t appendBytes(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// A colour per label: the hue from a hash of the text, kept bright.
void colourFor(const std::string& label, double& r, double& g, double& b) {
    // For "1" the hash is 5381 * 33 + 49 = 177622, which is 142 modulo 360: hue 2.37, x 0.37,
    // sector 2, so about (0.25, 0.95, 0.51).
    unsigned long h = 5381;
    for (unsigned char c : label) h = h * 33 + c;
    const double hue = static_cast<double>(h % 360) / 60.0;
    const double x = 1 - std::fabs(std::fmod(hue, 2.0) - 1);
    const double v[6][3] = {{1, x, 0}, {x, 1, 0}, {0, 1, x}, {0, x, 1}, {x, 0, 1}, {1, 0, x}};
    const int i = static_cast<int>(hue) % 6;
    // Channels stay within 0.25 to 0.95, light enough for the near-black text.
    r = 0.25 + 0.7 * v[i][0];
    g = 0.25 + 0.7 * v[i][1];
    b = 0.25 + 0.7 * v[i][2];
}

}  // namespace

std::string symbolTilePng(const std::string& label, int width, int height) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    double r, g, b;
    colourFor(label, r, g, b);
    const double radius = std::min(width, height) * 0.12;
    // Cairo joins the four corner arcs with straight edges; the 2-pixel inset keeps the 3-pixel
    // outline inside the image.
    cairo_new_sub_path(cr);
    cairo_arc(cr, width - radius - 2, radius + 2, radius, -M_PI / 2, 0);
    cairo_arc(cr, width - radius - 2, height - radius - 2, radius, 0, M_PI / 2);
    cairo_arc(cr, radius + 2, height - radius - 2, radius, M_PI / 2, M_PI);
    cairo_arc(cr, radius + 2, radius + 2, radius, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_fill_preserve(cr);
    cairo_set_line_width(cr, 3);
    cairo_set_source_rgb(cr, r * 0.4, g * 0.4, b * 0.4);
    cairo_stroke(cr);

    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans Bold");
    // The length is in bytes: on a 128-pixel tile "12" gets 51.2 pixels and "scatter" 20.48.
    const double size = label.size() <= 3 ? height * 0.4 : height * 0.16;
    pango_font_description_set_absolute_size(font, size * PANGO_SCALE);
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    pango_layout_set_text(layout, label.c_str(), -1);
    int tw = 0, th = 0;
    pango_layout_get_pixel_size(layout, &tw, &th);
    // Only the width is squeezed: text 200 wide on a 160 tile scales by 0.76 to 152, leaving 4
    // pixels each side.
    const double scale = tw > width - 8 ? (width - 8.0) / tw : 1.0;
    cairo_move_to(cr, (width - tw * scale) / 2, (height - th) / 2.0);
    // Scaling after the move leaves the starting point where it was set.
    cairo_scale(cr, scale, 1);
    cairo_set_source_rgb(cr, 0.08, 0.08, 0.1);
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_destroy(cr);

    std::string png;
    cairo_surface_write_to_png_stream(surface, appendBytes, &png);
    cairo_surface_destroy(surface);
    return png;
}

std::vector<std::pair<std::string, std::string>> machineSymbolTiles(const std::string& machine) {
    constexpr int kSide = 128;
    std::vector<std::pair<std::string, std::string>> tiles;
    // For "zeus" the first name is "zeus_item_1.png".
    const std::string prefix = machine + "_item_";
    for (int id = 1; id <= 12; ++id)
        tiles.emplace_back(prefix + std::to_string(id) + ".png",
                           symbolTilePng(std::to_string(id), kSide, kSide));
    for (int id = 5; id <= 8; ++id)
        tiles.emplace_back(prefix + std::to_string(id) + "_free.png",
                           symbolTilePng(std::to_string(id) + "F", kSide, kSide));
    for (const char* name : {"wild", "scatter", "collection"})
        tiles.emplace_back(prefix + name + ".png", symbolTilePng(name, kSide, kSide));
    tiles.emplace_back(prefix + "bg.png", symbolTilePng(machine, 160, 480));
    tiles.emplace_back(prefix + "bg_free.png", symbolTilePng(machine + " free", 160, 480));
    return tiles;
}
