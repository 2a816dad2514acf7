// The compression dialog of our own: it shows the options' choice, writes
// the user's back only on OK, and is what the compressor asks by default.
#include "gui/services.h"
#include "media/avi_compression_dialog.h"
#include "media/avi_compression_form.h"
#include "media/mm_avi_compressor.h"
#include "media/mm_avi_file.h"
#include "support/test_files.h"

#include <gtest/gtest.h>

using namespace orv;
using namespace orv::media;

namespace {
// Runs each modal form through answer instead of a real modal loop.
gui::GuiServices ModalAnswer(std::function<int(TAviCompressionForm&)> answer)
{
    // The dynamic_cast to a reference throws std::bad_cast if any other form type is run modally,
    // so a wrong form fails the test instead of being answered.
    gui::GuiServices s;
    s.runModal = [answer](gui::TForm& form) { return answer(dynamic_cast<TAviCompressionForm&>(form)); };
    return s;
}
} // namespace

TEST(AviCompressionForm, ShowsTheOptionsAndWritesTheChoiceBackOnlyOnOK)
{
    std::unique_ptr<TAviCompressionForm> form(gui::CreateForm<TAviCompressionForm>());
    EXPECT_EQ(form->Caption(), "Video Compression");
    ASSERT_EQ(form->CompressorBox->Count(), 2);
    EXPECT_EQ(form->CompressorBox->Item(0), "Full Frames (Uncompressed)");
    EXPECT_EQ(form->CompressorBox->Item(1), "Motion JPEG");

    avi::CompressOptions options;
    options.quality = avi::kDefaultQuality;
    // The flag is set inside the modal callback, which runs during Execute, and is checked
    // afterwards so that a failure shows up outside the lambda.
    bool shownUncompressed = false;
    {
        // First pass: the user switches to Motion JPEG at position 60 and then cancels, so the
        // options passed in must come back unchanged.
        gui::ScopedServices services(ModalAnswer([&](TAviCompressionForm& f) {
            shownUncompressed = f.CompressorBox->ItemIndex() == 0 && !f.QualityBar->isEnabled()
                                && f.QualityBar->Position() == 75;
            f.CompressorBox->Pick(1);
            f.QualityBar->SetPosition(60);
            // The label and the bar's enabled state follow the controls at once, before any OK,
            // and the bar is enabled only while Motion JPEG is picked.
            EXPECT_EQ(f.QualityLabel->Caption(), "Compression &Quality: 60");
            EXPECT_TRUE(f.QualityBar->isEnabled());
            return int(gui::mrCancel);
        }));
        EXPECT_FALSE(form->Execute(options));
    }
    EXPECT_TRUE(shownUncompressed);
    EXPECT_EQ(options.handler, 0u); // untouched
    EXPECT_EQ(options.quality, avi::kDefaultQuality);
    {
        // Second pass, same form and options, ended with OK: bar position 60 is written back as
        // quality 6000, which is the position times 100, just as position 75 stood for the default
        // quality.
        gui::ScopedServices services(ModalAnswer([&](TAviCompressionForm& f) {
            f.CompressorBox->Pick(1);
            f.QualityBar->SetPosition(60);
            return int(gui::mrOk);
        }));
        EXPECT_TRUE(form->Execute(options));
    }
    EXPECT_EQ(options.handler, avi::kHandlerMotionJpeg);
    EXPECT_EQ(options.quality, 6000u);
    {
        // Third pass on the same form: it must show the choice that was last accepted, and picking
        // the uncompressed item then writes handler 0 back.
        gui::ScopedServices services(ModalAnswer([&](TAviCompressionForm& f) {
            EXPECT_EQ(f.CompressorBox->ItemIndex(), 1); // shown as chosen before
            EXPECT_EQ(f.QualityBar->Position(), 60);
            f.CompressorBox->Pick(0);
            return int(gui::mrOk);
        }));
        EXPECT_TRUE(form->Execute(options));
    }
    EXPECT_EQ(options.handler, 0u);
}

TEST(AviCompressionForm, IsTheCompressorsDialogUnlessReplaced)
{
    orvtest::ScratchFolder dir;
    TMMAVIFile file;
    file.SetFileName(dir.file("form.avi"));
    file.Open();
    TMMAVIStream* stream = file.CreateVideoStream(5, "ORV Stream");
    TMMAVICompressor compressor;
    compressor.AddStream(stream);
    // The compressor keeps its own reference from AddStream, so the caller can drop its reference
    // here.
    stream->Release();
    gui::ScopedServices services(ModalAnswer([](TAviCompressionForm& f) {
        f.CompressorBox->Pick(1);
        return int(gui::mrOk);
    }));
    // No dialog has been replaced here, so Execute goes through the form, and the form's answer
    // comes from the modal service set just above.
    EXPECT_TRUE(compressor.Execute());
    EXPECT_EQ(compressor.GetOptions(0)->handler, avi::kHandlerMotionJpeg);
    EXPECT_EQ(compressor.GetOptions(0)->quality, 7500u); // the form's default quality
    // No stream: nothing to choose.
    TMMAVICompressor none;
    // Without any added stream, Execute returns false and never shows the form.
    EXPECT_FALSE(none.Execute());
}
