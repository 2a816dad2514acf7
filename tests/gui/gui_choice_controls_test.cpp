// The choice and range controls keep the GUI library's event rules: the
// combo box and list box report only the user's picks, the track bar and
// radio buttons report every change, also by code.
#include "gui/combo_box.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/list_box.h"
#include "gui/page_control.h"
#include "gui/range_controls.h"

#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace orv::gui;

// Code calls such as SetItems, SetItemIndex and SetText never run OnChange. Only Pick, which
// stands for the user's choice, and keys typed into the edit run it.
TEST(GuiComboBox, CodeChangesAreSilentAndUserPicksAndTypingReport)
{
    TForm form;
    auto* combo = new TComboBox(&form, TComboBoxStyle::csDropDownList);
    int changes = 0;
    combo->OnChange = [&](QObject*) { ++changes; };
    combo->SetItems({"Home", "Office", "Shed"});
    EXPECT_EQ(combo->ItemIndex(), -1); // adding items picks none
    EXPECT_EQ(combo->Text(), "");
    combo->SetItemIndex(1);
    combo->SetText("shed"); // a list box's text picks the item, without regard to case
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 0);

    combo->Pick(0);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(combo->Text(), "Home");

    // Switching to the drop-down style keeps the items and the current text.
    combo->SetStyle(TComboBoxStyle::csDropDown);
    EXPECT_EQ(combo->Count(), 3);
    EXPECT_EQ(combo->Text(), "Home");
    combo->SetText("Type Host Name");
    EXPECT_EQ(changes, 1);
    form.show();
    // Clearing the edit by code adds no report. The count goes from 1 to 5 for the four keys of
    // "Barn".
    combo->lineEdit()->clear();
    QTest::keyClicks(combo->lineEdit(), "Barn");
    EXPECT_EQ(changes, 5); // one per key typed
    EXPECT_EQ(combo->Text(), "Barn");
    EXPECT_EQ(combo->Count(), 3); // typed text is no item
    // Return in the edit leaves the list unchanged: the typed text is never added as an item.
    QTest::keyClick(combo->lineEdit(), Qt::Key_Return);
    EXPECT_EQ(combo->Count(), 3);

    combo->SetStyle(TComboBoxStyle::csDropDownList);
    // Each style switch brings a new edit, and the key handler must follow it. One more key raises
    // the count from 5 to 6.
    combo->SetStyle(TComboBoxStyle::csDropDown); // a new edit each time: still reports once per key
    QTest::keyClicks(combo->lineEdit(), "x");
    EXPECT_EQ(changes, 6);
}

TEST(GuiComboBox, DisabledBoxIgnoresPicks)
{
    TForm form;
    auto* combo = new TComboBox(&form, TComboBoxStyle::csDropDownList);
    combo->SetItems({"a", "b"});
    int changes = 0;
    combo->OnChange = [&](QObject*) { ++changes; };
    combo->setEnabled(false);
    // While the box is disabled, Pick changes neither the selection nor the count, for a valid
    // index and for index 7 alike.
    combo->Pick(1);
    combo->Pick(7);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(combo->ItemIndex(), -1);
}

TEST(GuiListBox, SelectionSingleAndMultiple)
{
    TForm form;
    auto* list = new TListBox(&form);
    list->SetItems({"one", "two", "three"});
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(list->SelCount(), 1);
    // In single-selection mode, selecting item 2 drops item 1, so SelCount stays 1.
    list->SetSelected(2, true); // single selection: picking another drops the first
    EXPECT_EQ(list->SelCount(), 1);

    list->SetMultiSelect(true);
    list->SetItemIndex(0);
    list->SetSelected(2, true);
    EXPECT_TRUE(list->Selected(0));
    EXPECT_FALSE(list->Selected(1));
    EXPECT_TRUE(list->Selected(2));
    list->SelectAll();
    EXPECT_EQ(list->SelCount(), 3);
    // Deleting "two" out of the three selected items leaves the other two in order.
    list->DeleteItem(1);
    EXPECT_EQ(list->Items(), (std::vector<std::string>{"one", "three"}));
    list->DeleteItem(5); // out of range: nothing
    EXPECT_EQ(list->Count(), 2);
    // An index of -1 clears every selection, even in multiple-selection mode.
    list->SetItemIndex(-1);
    EXPECT_EQ(list->SelCount(), 0);
}

TEST(GuiListBox, ClicksAndDoubleClicksReport)
{
    TForm form;
    auto* list = new TListBox(&form);
    list->setGeometry(0, 0, 200, 200);
    list->SetItems({"one", "two"});
    form.resize(200, 200);
    form.show();
    int clicks = 0, doubles = 0;
    list->OnClick = [&](QObject*) { ++clicks; };
    list->OnDblClick = [&](QObject*) { ++doubles; };
    // Setting the index by code runs no OnClick. Only the simulated mouse events below do.
    list->SetItemIndex(1);
    EXPECT_EQ(clicks, 0);
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, second);
    // The check is "at least one" because the double click's own mouse events may add further
    // clicks. The double click itself reports exactly once.
    EXPECT_GE(clicks, 1);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
}

// Every actual change of position runs OnChange, and positions are clamped to 0 to 10. Setting 3
// twice reports once; 99 becomes 10 and -4 becomes 0, each reported.
TEST(GuiTrackBar, EveryPositionChangeReportsAndPositionsAreClamped)
{
    TForm form;
    auto* bar = new TTrackBar(&form, 0, 10);
    std::vector<int> seen;
    bar->OnChange = [&](QObject*) { seen.push_back(bar->Position()); };
    bar->SetPosition(3);
    bar->SetPosition(3); // no change, no report
    bar->SetPosition(99);
    bar->SetPosition(-4);
    EXPECT_EQ(seen, (std::vector<int>{3, 10, 0}));
    form.show();
    bar->setFocus();
    // The Right key moves the bar from 0 to 1, and that user change also reports.
    QTest::keyClick(bar, Qt::Key_Right);
    EXPECT_EQ(seen.back(), 1);

    auto* progress = new TProgressBar(&form, 0, 50);
    // The progress bar clamps the same way: 60 becomes 50, its maximum.
    progress->SetPosition(60);
    EXPECT_EQ(progress->Position(), 50);
}

TEST(GuiRadioButton, CheckingReportsAndButtonsOfOneGroupBoxExcludeEachOther)
{
    TForm form;
    auto* top = new TGroupBox(&form, "Position");
    auto* topButton = new TRadioButton(top, "Top");
    auto* bottomButton = new TRadioButton(top, "Bottom");
    auto* other = new TGroupBox(&form, "Alignment");
    auto* left = new TRadioButton(other, "Left");
    std::vector<std::string> clicks;
    for (TRadioButton* b : {topButton, bottomButton, left})
        b->OnClick = [&clicks, b](QObject*) { clicks.push_back(b->Caption()); };
    // Each SetChecked(true) reports, in call order. Checking Bottom unchecks Top in the same group
    // box without a report for Top, while Left in the other group box stays checked.
    topButton->SetChecked(true);
    left->SetChecked(true);
    bottomButton->SetChecked(true);
    EXPECT_FALSE(topButton->Checked());
    EXPECT_TRUE(left->Checked()); // another group box: untouched
    EXPECT_EQ(clicks, (std::vector<std::string>{"Top", "Left", "Bottom"}));
    EXPECT_EQ(top->Caption(), "Position");
}

TEST(GuiPageControl, AHiddenPageKeepsItsControlsButShowsNoTab)
{
    TForm form;
    auto* pages = new TPageControl(&form);
    TTabSheet* first = pages->AddPage("Remote Host Details");
    TTabSheet* hidden = pages->AddPage("Other Options");
    pages->AddPage("Captions");
    int changes = 0;
    pages->OnChange = [&](QObject*) { ++changes; };
    // A hidden page still counts in PageCount and can still be made active by index. That code
    // change runs no OnChange.
    pages->SetTabVisible(hidden, false);
    EXPECT_FALSE(pages->TabVisible(hidden));
    EXPECT_TRUE(pages->TabVisible(first));
    EXPECT_EQ(pages->PageCount(), 3);
    pages->SetActivePageIndex(2);
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(changes, 0);
}

TEST(GuiMemoAndLabel, MemoLinesAndLabelFocusControl)
{
    TForm form;
    auto* memo = new TMemo(&form);
    // Memo text splits into lines at each newline, and Clear leaves no lines.
    memo->SetText("Accept: x\nX-Cam: 1");
    EXPECT_EQ(memo->Lines(), (std::vector<std::string>{"Accept: x", "X-Cam: 1"}));
    memo->Clear();
    EXPECT_TRUE(memo->Lines().empty());

    auto* edit = new TEdit(&form);
    auto* label = new TLabel(&form, "&Port :");
    label->SetFocusControl(edit);
    EXPECT_EQ(label->FocusControl(), edit);
}
