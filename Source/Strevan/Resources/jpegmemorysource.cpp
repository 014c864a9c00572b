/*
 * Feeds libjpeg from a file already in memory. Install resets the source and attaches it to a
 * decompressor; FillInputBuffer then hands out the whole file once, and an end-of-image marker on
 * each later call. The file's bytes are not copied, so they must outlive the decoding.
 */
#include "Strevan/Resources/jpegmemorysource.h"

namespace {

const JOCTET endOfImage[] = {0xFF, 0xD9};

JpegMemorySource* SourceOf(j_decompress_ptr decompressor)
{
    // src points at manager, so this cast needs manager to be the first member.
    return reinterpret_cast<JpegMemorySource*>(decompressor->src);
}

void InitSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr decompressor)
{
    JpegMemorySource* source = SourceOf(decompressor);
    // libjpeg reads on without looking again: every fill hands out at least one byte.
    if (!source->handedOut && source->length > 0) {
        source->handedOut = true;
        source->manager.next_input_byte = source->bytes;
        source->manager.bytes_in_buffer = source->length;
    } else {
        source->manager.next_input_byte = endOfImage;
        source->manager.bytes_in_buffer = sizeof endOfImage;
    }
    return TRUE;
}

// Never moves past the end of what was handed out; the next read then refills.
void SkipInputData(j_decompress_ptr decompressor, long count)
{
    // A negative count would become a huge size in the cast below.
    if (count <= 0)
        return;
    jpeg_source_mgr& manager = SourceOf(decompressor)->manager;
    // With 10 bytes left, a skip of 50 moves 10 and forgets the other 40.
    const std::size_t skipped =
        static_cast<std::size_t>(count) < manager.bytes_in_buffer ? static_cast<std::size_t>(count) : manager.bytes_in_buffer;
    manager.next_input_byte += skipped;
    manager.bytes_in_buffer -= skipped;
}

void TermSource(j_decompress_ptr) {}

} // namespace

void JpegMemorySource::Install(j_decompress_ptr decompressor, const JOCTET* fileBytes, std::size_t fileLength)
{
    manager.init_source = InitSource;
    manager.fill_input_buffer = FillInputBuffer;
    manager.skip_input_data = SkipInputData;
    manager.resync_to_restart = jpeg_resync_to_restart;
    manager.term_source = TermSource;
    manager.next_input_byte = nullptr;
    // An empty buffer makes libjpeg's first read call FillInputBuffer.
    manager.bytes_in_buffer = 0;
    bytes = fileBytes;
    length = fileLength;
    handedOut = false;
    decompressor->src = &manager;
}
