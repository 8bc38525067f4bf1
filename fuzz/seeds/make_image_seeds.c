/* Writes the small PNG and JPEG seed pictures of the image fuzz targets, drawn by code:
 *   cc make_image_seeds.c -lpng -ljpeg -o /tmp/seeds && /tmp/seeds ../corpus */
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <jpeglib.h>
#include <png.h>

/* Draws every sample of the seed pictures from column, row and channel alone, so each run yields
   the same pixels: x=7, y=7, c=3 gives 259+77+255=591, kept to its low byte, 79. The PNG writer
   fills a whole picture from it, the JPEG writer one row at a time. The main function picks sizes
   and formats; the output folder must already hold image_png and image_jpeg, as neither writer
   creates them. */
static unsigned char pixel(int x, int y, int c) { return (unsigned char)((x * 37 + y * 11 + c * 85) & 0xFF); }

static void png(const char* dir, const char* name, int w, int h, int format) {
  char path[512];
  snprintf(path, sizeof path, "%s/image_png/%s", dir, name);
  png_image img;
  memset(&img, 0, sizeof img);
  img.version = PNG_IMAGE_VERSION;
  img.width = w;
  img.height = h;
  img.format = format;
  int channels = PNG_IMAGE_PIXEL_CHANNELS(format);
  /* Channels lie side by side without row padding: 8x8 RGBA takes 256 bytes. */
  unsigned char* buf = malloc((size_t)w * h * channels);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < channels; ++c) buf[(y * w + x) * channels + c] = pixel(x, y, c);
  /* The row stride of 0 tells libpng that the rows are tightly packed. */
  png_image_write_to_file(&img, path, 0, buf, 0, NULL);
  free(buf);
}

static void jpeg(const char* dir, const char* name, int w, int h, int components, int progressive) {
  char path[512];
  snprintf(path, sizeof path, "%s/image_jpeg/%s", dir, name);
  FILE* f = fopen(path, "wb");
  struct jpeg_compress_struct c;
  struct jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  jpeg_stdio_dest(&c, f);
  c.image_width = w;
  c.image_height = h;
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  /* The defaults depend on the input colour space, so it is set first; quality and progression
     then adjust them. */
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 50, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  unsigned char* row = malloc((size_t)w * components);
  /* jpeg_write_scanlines advances next_scanline, which ends the loop. */
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < w; ++x)
      for (int k = 0; k < components; ++k) row[x * components + k] = pixel(x, c.next_scanline, k);
    JSAMPROW r = row;
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  fclose(f);
  free(row);
}

int main(int argc, char** argv) {
  const char* dir = argc > 1 ? argv[1] : ".";
  png(dir, "rgba-8x8.png", 8, 8, PNG_FORMAT_RGBA);
  png(dir, "rgb-5x3.png", 5, 3, PNG_FORMAT_RGB);
  png(dir, "gray-4x4.png", 4, 4, PNG_FORMAT_GRAY);
  png(dir, "gray-alpha-3x2.png", 3, 2, PNG_FORMAT_GA);
  jpeg(dir, "rgb-8x8.jpg", 8, 8, 3, 0);
  jpeg(dir, "gray-5x7.jpg", 5, 7, 1, 0);
  jpeg(dir, "progressive-16x9.jpg", 16, 9, 3, 1);
  return 0;
}
