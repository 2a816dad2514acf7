// File-dialog filters: the forms' "Description|patterns" text, matched
// without regard to case.
#include "gui/file_filter.h"
#include "gui/services.h"

#include <gtest/gtest.h>

using namespace orv::gui;

TEST(GuiFileFilter, ParsesPairsAndMatchesWithoutRegardToCase)
{
    // "Broken" has no patterns half, so it yields no entry and three remain.
    const auto entries = ParseFileFilter("Camera Definitions|*.CDF|JPEGs|*.jpg;*.jpeg|All files|*.*|Broken");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].description, "Camera Definitions");
    EXPECT_EQ(entries[1].patterns, (std::vector<std::string>{"*.jpg", "*.jpeg"}));

    struct Case { size_t entry; const char* name; bool matches; };
    // "front.cdf.bak" failing shows that a pattern must match the whole name. "anything" matching
    // "*.*" shows that a name without a dot still matches it.
    const Case cases[] = {
        {0, "front.CDF", true}, {0, "front.cdf", true}, {0, "Front.Cdf", true}, {0, "front.cdf.bak", false},
        {1, "a.JPEG", true},    {1, "a.png", false},    {2, "anything", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(entries[c.entry].Matches(c.name), c.matches) << c.name;
}

TEST(GuiFileFilter, QtFiltersCarryBothCases)
{
    // Each pattern is followed by the same pattern in the other case: *.CDF then *.cdf, *.avi then
    // *.AVI.
    EXPECT_EQ(QtNameFilters("Camera Definitions|*.CDF"), QStringList{"Camera Definitions (*.CDF *.cdf)"});
    EXPECT_EQ(QtNameFilters("Microsoft AVI Files|*.avi"), QStringList{"Microsoft AVI Files (*.avi *.AVI)"});
}

TEST(GuiFileFilter, DefaultExtensionOnlyForNamesWithoutOne)
{
    // Only a name whose last component has no extension gets one. The dot in the folder "a.b" is
    // ignored, a leading dot in ".jpg" is not doubled, and an empty extension leaves the name as
    // it is.
    EXPECT_EQ(ApplyDefaultExt("/tmp/frame", "jpg"), "/tmp/frame.jpg");
    EXPECT_EQ(ApplyDefaultExt("/tmp/frame.png", "jpg"), "/tmp/frame.png");
    EXPECT_EQ(ApplyDefaultExt("/tmp/a.b/frame", ".jpg"), "/tmp/a.b/frame.jpg");
    EXPECT_EQ(ApplyDefaultExt("/tmp/frame", ""), "/tmp/frame");
}

TEST(GuiFileFilter, DialogShortcutsGoThroughTheServicesAndAddTheDefaultExtension)
{
    FileDialogRequest seen;
    // For this scope the fake save dialog records the request it gets and answers "/tmp/shot". The
    // fake colour dialog writes red but reports a cancel.
    ScopedServices fake({.saveFile = [&](const FileDialogRequest& r, std::string& name) {
                             seen = r;
                             EXPECT_EQ(name, "frame.jpg"); // starts from the proposed name
                             name = "/tmp/shot";
                             return true;
                         },
                         .chooseColor = [](TColor& c) {
                             c = clRed;
                             return false; // cancelled: the caller's colour stays
                         }});
    std::string chosen;
    // SaveFileDialog passes the request to the service and adds defaultExt to the answer:
    // "/tmp/shot" becomes "/tmp/shot.jpg".
    EXPECT_TRUE(SaveFileDialog({.title = "Save", .filter = "JPEGs|*.jpg", .fileName = "frame.jpg",
                                .defaultExt = "jpg"},
                               chosen));
    EXPECT_EQ(chosen, "/tmp/shot.jpg");
    EXPECT_EQ(seen.filter, "JPEGs|*.jpg");
    TColor colour = clBlue;
    // On a cancel the colour the service wrote is not copied back.
    EXPECT_FALSE(ColorDialog(colour));
    EXPECT_EQ(colour, clBlue);
}
