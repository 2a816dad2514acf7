/*
 * Supplies the libjpeg callbacks the codec relies on. The error manager formats the message, or a
 * text of our own from Fail, into a fixed buffer and longjmps back to the codec's setjmp. The
 * source serves one string_view and treats any request for more data as the end of the input. The
 * destination grows a std::string by doubling and trims it at the end. The progress monitor counts
 * scan work against DecodeLimits and turns pass counters into rising percentages. The Install
 * functions wire each part into a compress or decompress struct whose error manager is installed
 * first.
 */
#include "platform/jpeg/jpeg_glue.h"
#include "platform/jpeg/jpeg_scan_work.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace orv::jpeg_detail {
namespace {

void ErrorExit(j_common_ptr cinfo)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    // Text from Fail takes precedence over libjpeg's own message and is cut to fit the buffer,
    // keeping its terminator.
    if (errors->ownText) {
        std::strncpy(errors->message, errors->ownText, sizeof errors->message - 1);
        errors->message[sizeof errors->message - 1] = '\0';
    } else {
        (*cinfo->err->format_message)(cinfo, errors->message);
    }
    // Returns to the codec's setjmp; no destructors run for the frames that are skipped.
    std::longjmp(errors->jump, 1);
}

// Warnings (corrupt but usable data) are neither printed nor fatal.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

// The whole input was handed over when the source was installed, so any request for more data
// means the input is truncated.
boolean FillInputBuffer(j_decompress_ptr cinfo)
{
    ERREXIT(cinfo, JERR_INPUT_EOF);
    return FALSE;
}

void SkipInputData(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    jpeg_source_mgr* src = cinfo->src;
    // Skipping past the end is an error rather than a move to the end.
    if (static_cast<unsigned long>(count) > src->bytes_in_buffer)
        ERREXIT(cinfo, JERR_INPUT_EOF);
    src->next_input_byte += count;
    src->bytes_in_buffer -= static_cast<size_t>(count);
}

constexpr size_t kFirstOutputSize = 16384;

// Starts with a 16384-byte buffer; bad_alloc is turned into a libjpeg error because an exception
// must not unwind through libjpeg's frames.
void InitDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<StringDestination*>(cinfo->dest);
    dest->out->clear();
    try {
        dest->out->resize(kFirstOutputSize);
    } catch (const std::bad_alloc&) {
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 1);
    }
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data());
    dest->pub.free_in_buffer = dest->out->size();
}

// Called when the whole buffer is full: double it.
boolean EmptyOutputBuffer(j_compress_ptr cinfo)
{
    // libjpeg calls this only when free_in_buffer has reached zero, so used is the whole size:
    // 16384 grows to 32768, and writing resumes at byte 16384 with 16384 bytes free.
    auto* dest = reinterpret_cast<StringDestination*>(cinfo->dest);
    const size_t used = dest->out->size();
    try {
        dest->out->resize(used * 2);
    } catch (const std::bad_alloc&) {
        ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 2);
    }
    dest->pub.next_output_byte = reinterpret_cast<JOCTET*>(dest->out->data()) + used;
    dest->pub.free_in_buffer = dest->out->size() - used;
    return TRUE;
}

void TermDestination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<StringDestination*>(cinfo->dest);
    // Drops the unwritten tail: a 32768-byte buffer with 1000 bytes still free ends up 31768 bytes
    // long.
    dest->out->resize(dest->out->size() - dest->pub.free_in_buffer);
}

// The scan on hand is set up (its geometry known) and none of its data read.
void CountScan(j_decompress_ptr cinfo, Progress& progress)
{
    // The monitor runs many times during one scan; the scan number makes each scan count once.
    if (cinfo->input_scan_number == progress.countedScan)
        return;
    progress.countedScan = cinfo->input_scan_number;
    if (cinfo->input_scan_number > progress.limits->maxScans)
        Fail(reinterpret_cast<j_common_ptr>(cinfo), kTooManyScans);
    // MCUs per row x MCU rows x blocks per MCU gives the scan's blocks; JpegScanVisits adds weight
    // for refinement scans of an AC band.
    const int64_t blocks = int64_t(cinfo->MCUs_per_row) * cinfo->MCU_rows_in_scan * cinfo->blocks_in_MCU;
    progress.visits += JpegScanVisits(blocks, cinfo->progressive_mode, cinfo->Ss, cinfo->Se, cinfo->Ah);
    if (progress.visits > progress.limits->maxVisits)
        Fail(reinterpret_cast<j_common_ptr>(cinfo), kTooMuchWork);
}

void ProgressMonitor(j_common_ptr cinfo)
{
    auto* progress = reinterpret_cast<Progress*>(cinfo->progress);
    // Only a decompress with limits counts scans; a call without limits still gets percentages.
    if (cinfo->is_decompressor && progress->limits)
        CountScan(reinterpret_cast<j_decompress_ptr>(cinfo), *progress);
    if (!progress->callback || !*progress->callback)
        return;
    const jpeg_progress_mgr& p = progress->pub;
    // Avoids dividing by zero before libjpeg has set its pass counts.
    if (p.total_passes <= 0 || p.pass_limit <= 0)
        return;
    // For example, 2 total passes, 1 completed and 50 of 200 steps done give 1.25, which is 62
    // percent.
    const double done = p.completed_passes + double(p.pass_counter) / double(p.pass_limit);
    int percent = int(done * 100.0 / p.total_passes);
    percent = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Only rising percentages reach the callback, so repeated calls within one percent are
    // dropped.
    if (percent <= progress->lastPercent)
        return;
    progress->lastPercent = percent;
    bool threw = false;
    try {
        (*progress->callback)(percent);
    } catch (...) {
        threw = true; // an exception must not unwind through libjpeg's frames
    }
    // Fail runs after the handler has ended, so the longjmp does not leave from inside a catch
    // block.
    if (threw)
        Fail(cinfo, "JPEG progress handler failed");
}

} // namespace

jpeg_error_mgr* InstallErrorManager(ErrorManager& errors)
{
    jpeg_error_mgr* pub = jpeg_std_error(&errors.pub);
    pub->error_exit = ErrorExit;
    pub->output_message = OutputMessage;
    errors.message[0] = '\0';
    errors.ownText = nullptr;
    return pub;
}

void Fail(j_common_ptr cinfo, const char* text)
{
    auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
    // ErrorExit copies this text in place of libjpeg's message before jumping.
    errors->ownText = text;
    (*cinfo->err->error_exit)(cinfo);
    // Not reached, because error_exit jumps away; it keeps the function from returning.
    std::abort(); // error_exit never returns
}

void InstallByteSource(j_decompress_ptr cinfo, ByteSource& source, std::string_view data)
{
    source.pub.init_source = InitSource;
    source.pub.fill_input_buffer = FillInputBuffer;
    source.pub.skip_input_data = SkipInputData;
    // Uses libjpeg's standard recovery for restart markers.
    source.pub.resync_to_restart = jpeg_resync_to_restart;
    source.pub.term_source = TermSource;
    source.pub.next_input_byte = reinterpret_cast<const JOCTET*>(data.data());
    source.pub.bytes_in_buffer = data.size();
    cinfo->src = &source.pub;
}

void InstallStringDestination(j_compress_ptr cinfo, StringDestination& dest, std::string& out)
{
    dest.out = &out;
    dest.pub.init_destination = InitDestination;
    dest.pub.empty_output_buffer = EmptyOutputBuffer;
    dest.pub.term_destination = TermDestination;
    cinfo->dest = &dest.pub;
}

void InstallProgress(j_common_ptr cinfo, Progress& progress, const std::function<void(int)>* callback,
                     const DecodeLimits* limits)
{
    progress.pub.progress_monitor = ProgressMonitor;
    progress.callback = callback;
    progress.limits = limits;
    // Starting at -1 lets a first report of 0 percent through.
    progress.lastPercent = -1;
    progress.countedScan = 0;
    progress.visits = 0;
    cinfo->progress = &progress.pub;
}

} // namespace orv::jpeg_detail
