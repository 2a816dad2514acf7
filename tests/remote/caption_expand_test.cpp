/*
 * Checks ExpandCaption, which replaces each <NAME> field of a caption template with the camera
 * name, the camera address or a date or time formatted from a day count, and also checks
 * EscapeAmpersands. Field names match in any case, and unknown names come out as their bare text.
 * A stray '>' is kept, while an unclosed '<' throws CaptionError. The fixture pins the default
 * QLocale to US English so the date and time texts are predictable, then restores the saved
 * default after each test.
 */
#include "remote/captions/escape_ampersands.h"
#include "remote/captions/expand_caption.h"

#include <QLocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using orv::CaptionError;
using orv::ExpandCaption;

namespace {

// 7 March 2024 14:05:09 as a day count from 30 December 1899.
constexpr double MarchSeventh = 45358.586909722224;

class CaptionExpand : public ::testing::Test {
protected:
    // Saving the default before overriding it lets TearDown put back whatever was in force, so
    // neither this locale nor the German one set in DatesFollowTheDefaultLocale leaks into later
    // tests.
    void SetUp() override
    {
        saved_ = QLocale();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override { QLocale::setDefault(saved_); }

private:
    QLocale saved_;
};

struct ExpandCase {
    const char* captionTemplate;
    double dateTime;
    const char* expected;
};

} // namespace

TEST_F(CaptionExpand, EveryFieldForAFixedClockAndCamera)
{
    // A day count of exactly 0 gives every date and time field its sample text, while -0.5 already
    // yields a date. For MarchSeventh, 0.586909722224 days times 86400 is 50709 seconds, which is
    // 14:05:09. Inside brackets everything up to the next '>' is the name, so in x<a<b>y the name
    // a<b is unknown and comes out as is. 36525.99999999999 is under a microsecond short of
    // midnight and is rounded into the next day.
    const ExpandCase cases[] = {
        {"<camname> at <SHORTTIME>", 0, "Gate at --:--"},
        {"<SPECDATE>", 0, "YYYYMMDDHHmmss"},
        {"<ShortDate>|<longdate>|<SHORTTIME>|<LongTime>", 0, "--/--|------|--:--|--:--:--"},
        {"<CAMNAME>/<CamAddress>", 0, "Gate/10.0.0.7"},
        {"<SPECDATE>", MarchSeventh, "20240307140509"},
        {"<SHORTDATE>", MarchSeventh, "3/7/24"},
        {"<LONGDATE>", MarchSeventh, "Thursday, March 7, 2024"},
        {"<SHORTTIME>", MarchSeventh, "2:05 PM"},
        {"<LONGTIME>", MarchSeventh, "2:05:09 PM"},
        {"<camaddress> <specdate>", MarchSeventh, "10.0.0.7 20240307140509"},
        {"<FOO>", MarchSeventh, "FOO"},
        {"[<>]", 0, "[]"},
        {"a > b", 0, "a > b"},
        {"x<a<b>y", 0, "xa<by"},
        {"<CAMNAME>>", 0, "Gate>"},
        {"no fields", 0, "no fields"},
        {"", 0, ""},
        // Before 30 December 1899: the whole part is the date, the fraction's
        // magnitude the time.
        {"<SPECDATE>", -1.25, "18991229060000"},
        {"<SPECDATE>", -0.5, "18991230120000"},
        {"<SPECDATE>", 36525.99998842592, "19991231235959"},
        {"<SPECDATE>", 36525.99999999999, "20000101000000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandCaption(QString::fromLatin1(c.captionTemplate), "Gate", "10.0.0.7", c.dateTime),
                  QString::fromUtf8(c.expected))
            << c.captionTemplate << " at " << c.dateTime;
}

TEST_F(CaptionExpand, DatesFollowTheDefaultLocale)
{
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(ExpandCaption("<SHORTDATE> <SHORTTIME>", "", "", MarchSeventh), "07.03.24 14:05");
    EXPECT_EQ(ExpandCaption("<LONGDATE>, <LONGTIME>", "", "", MarchSeventh),
              QString::fromUtf8("Donnerstag, 7. März 2024, 14:05:09"));
}

TEST_F(CaptionExpand, DateTimesThatAreNoDatesShowTheSampleTexts)
{
    // Besides NaN and the infinities, the finite counts listed here, very large ones included,
    // also give the sample texts instead of a date.
    for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity(), 1e300, -1e300, 2958466.0, -693594.0})
        EXPECT_EQ(ExpandCaption("<SPECDATE> <SHORTTIME>", "", "", bad), "YYYYMMDDHHmmss --:--") << bad;
}

TEST_F(CaptionExpand, UnmatchedOpeningBracketRaisesTheCaptionError)
{
    // The last case shows that a '>' standing before any '<' does not close a later '<'.
    for (const char* bad : {"<", "abc <CAMNAME", "<CAMNAME> and <", "x > y < z"}) {
        try {
            ExpandCaption(bad, "Gate", "", 0);
            ADD_FAILURE() << "no error for " << bad;
        } catch (const CaptionError& e) {
            EXPECT_STREQ(e.what(), "Unmatched \"<\" in caption");
        }
    }
}

TEST_F(CaptionExpand, LongResultsAreCutTo255Characters)
{
    // The 255-unit cut applies to the expanded result, whether the excess comes from a field
    // value, from literal template text or from both.
    const QString name(300, u'n');
    EXPECT_EQ(ExpandCaption("<CAMNAME>", name, "", 0), QString(255, u'n'));
    EXPECT_EQ(ExpandCaption(QString(300, u't'), "", "", 0), QString(255, u't'));
    EXPECT_EQ(ExpandCaption("ab<CAMNAME>", name, "", 0), "ab" + QString(253, u'n'));

    // A character outside the basic plane takes two units: the cut never
    // leaves the first of them alone.
    const QString wide = QString::fromUcs4(U"\U0001F4F7"); // a camera
    ASSERT_EQ(wide.size(), 2);
    // With 254 units before a surrogate pair, the pair would take units 255 and 256, so both
    // halves go and 254 remain. With 253 before it, the pair ends exactly at unit 255 and is kept.
    const struct {
        QString result, cut;
    } pairs[] = {
        {QString(254, u'a') + wide + "z", QString(254, u'a')},        // the pair would straddle the cut
        {QString(253, u'a') + wide + "z", QString(253, u'a') + wide}, // the pair ends at the cut
        {QString(253, u'a') + wide, QString(253, u'a') + wide},
        {QString(255, u'a') + wide, QString(255, u'a')},
    };
    for (const auto& p : pairs) {
        EXPECT_EQ(ExpandCaption("<CAMNAME>", p.result, "", 0), p.cut) << p.result.size();
        EXPECT_EQ(ExpandCaption(p.result, "", "", 0), p.cut) << p.result.size();
    }
    // The bracket check still covers the part past the cut.
    EXPECT_THROW(ExpandCaption("<CAMNAME> <", name, "", 0), CaptionError);
}

TEST_F(CaptionExpand, FieldsAloneMatchWithoutRegardToCase)
{
    // ExpandCaptionFields takes a field name without brackets, and the 0 day count again gives the
    // sample text for Longdate.
    const orv::CaptionFields fields{"Gate", "10.0.0.7", 0};
    EXPECT_EQ(orv::ExpandCaptionFields("CamName", fields), "Gate");
    EXPECT_EQ(orv::ExpandCaptionFields("camaddress", fields), "10.0.0.7");
    EXPECT_EQ(orv::ExpandCaptionFields("Longdate", fields), "------");
    EXPECT_EQ(orv::ExpandCaptionFields("Weather", fields), "Weather");
}

TEST(EscapeAmpersands, DoublesEveryAmpersand)
{
    // Each ampersand is doubled on its own, so two become four and an empty string stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"R&D", "R&&D"}, {"&&", "&&&&"}, {"", ""}, {"plain", "plain"}, {"&a&", "&&a&&"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(orv::EscapeAmpersands(in), out) << in;
}
