/*
 * Compresses the caller's rows with libjpeg into a memory buffer. It sets the size and colour
 * space first, then libjpeg's defaults, then the caller's setup, and then feeds one scanline per
 * call until next_scanline reaches the height.
 */
#include "support/libjpeg_encode.h"

#include <cstdlib>

namespace orvtest {

std::string LibjpegEncode(const LibjpegSource& source, const std::function<void(jpeg_compress_struct&)>& setup)
{
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* out = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &out, &size);
    cinfo.image_width = JDIMENSION(source.width);
    cinfo.image_height = JDIMENSION(source.height);
    cinfo.input_components = source.components;
    cinfo.in_color_space = source.components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    // jpeg_set_defaults reads in_color_space, so it must come after it, and setup must come after
    // the defaults or its changes are overwritten.
    jpeg_set_defaults(&cinfo);
    if (setup)
        setup(cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // libjpeg does not write through the row pointer.
        JSAMPROW row = const_cast<JSAMPROW>(source.row(int(cinfo.next_scanline)));
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The bytes are copied out before the compressor is destroyed and the buffer is freed.
    std::string jpeg(reinterpret_cast<const char*>(out), size);
    jpeg_destroy_compress(&cinfo);
    std::free(out);
    return jpeg;
}

} // namespace orvtest
