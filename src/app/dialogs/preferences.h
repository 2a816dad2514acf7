// The Preferences dialog: the list of remote hosts ("hosts.dat"), the host
// to connect to and its login, the picture refresh speed, start-up options,
// the program's passwords and the caption drawn on pictures ("globcap.dat").
// It edits the caller's CONFIG, EXTRA1 and DISKMAN records in place when
// closed with OK.
#pragma once

#include "app/dialogs/stored_text_check.h"
#include "gui/combo_box.h"
#include "gui/controls.h"
#include "gui/form.h"
#include "gui/page_control.h"
#include "gui/range_controls.h"
#include "gui/scroll_box.h"
#include "remote/captions/global_caption_record.h"
#include "remote/settings/config_record.h"
#include "remote/settings/diskman_record.h"
#include "remote/settings/extra1_record.h"
#include "remote/settings/host_list.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace orv {

class TPreferences : public gui::TForm {
public:
    // The pages, as Execute's page argument names them.
    enum Page { RemoteHostDetailsPage = 0, OtherOptionsPage = 1, CaptionsPage = 2 };

    // Refresh intervals in milliseconds at track-bar positions 0 ("Fast")
    // to 10 ("Slow").
    static constexpr std::array<int32_t, 11> kRefreshIntervals = {10,   100,  200,   500,   1000, 2000,
                                                                  3000, 5000, 10000, 20000, 30000};
    static constexpr const char* kNewHostText = "Type Host Name";
    static constexpr const char* kDefaultPortText = "8888";

    void BuildForm() override;

    // Fills the dialog from the records and the two files, shows the page,
    // runs it modally and, on OK, stores everything back (the caption
    // settings also into *drawnCaptions, the copy the pictures are drawn
    // with, when given). True when OK was pressed.
    bool Execute(ConfigRecord& config, Extra1Record& extra1, DiskManRecord& diskman, int page,
                 GlobalCaptionRecord* drawnCaptions = nullptr);

    // Rebuilds the host list and the combo box from "hosts.dat"; damaged
    // records are left out and reported once.
    void LoadHosts();
    // Rewrites "hosts.dat" from the host list.
    void SaveHosts();

    // The track-bar position of a stored interval: the first whose interval
    // is not below it (10 for anything above 30000).
    static int RefreshPositionFor(int32_t interval);
    // The text beside the track bar for a position.
    static std::string RefreshSpeedText(int position);
    // A port typed as a decimal integer (blanks around it allowed).
    static std::optional<int32_t> ParsePort(const std::string& text);

    // ----- handlers
    void HostComboChange(QObject* sender);
    void NewBtnClick(QObject* sender);
    void SaveBtnClick(QObject* sender);
    void DeleteBtnClick(QObject* sender);
    void OKBtnClick(QObject* sender);
    void RefreshTrackBarChange(QObject* sender);
    void RestartCheckClick(QObject* sender);
    void SetAdminPwBtnClick(QObject* sender);
    void SetUserPwBtnClick(QObject* sender);
    void CaptionRadioClick(QObject* sender);
    void CaptionEditChange(QObject* sender);
    void FieldButtonClick(QObject* sender);
    void SelectFontBtnClick(QObject* sender);
    void SelectColorBtnClick(QObject* sender);
    void PreviewBtnClick(QObject* sender);

    // ----- state while the dialog is open
    const HostList& Hosts() const { return hosts_; }
    const GlobalCaptionRecord& Captions() const { return captions_; }
    bool RestartNeeded() const { return restartNeeded_; }
    const std::string& AdminPassword() const { return adminPassword_; }
    const std::string& UserPassword() const { return userPassword_; }

    // ----- controls
    gui::TPageControl* PageControl1 = nullptr;
    gui::TTabSheet* RemoteHostSheet = nullptr;
    gui::TTabSheet* OtherOptionsSheet = nullptr;
    gui::TTabSheet* CaptionsSheet = nullptr;

    gui::TComboBox* HostCombo = nullptr;
    gui::TButton* NewBtn = nullptr;
    gui::TButton* SaveBtn = nullptr;
    gui::TButton* DeleteBtn = nullptr;
    gui::TEdit* AddressEdit = nullptr;
    gui::TEdit* PortEdit = nullptr;
    gui::TEdit* UserEdit = nullptr;
    gui::TEdit* PasswordEdit = nullptr;
    gui::TTrackBar* RefreshTrackBar = nullptr;
    gui::TLabel* RefreshLabel = nullptr;
    gui::TCheckBox* AutoConnectCheck = nullptr;
    gui::TCheckBox* MonitoringCheck = nullptr;
    gui::TCheckBox* VersionCheck = nullptr;
    gui::TCheckBox* AdminPwCheck = nullptr;
    gui::TCheckBox* UserPwCheck = nullptr;
    gui::TCheckBox* AnyPwCheck = nullptr;
    gui::TButton* SetAdminPwBtn = nullptr;
    gui::TButton* SetUserPwBtn = nullptr;

    gui::TCheckBox* TrayCheck = nullptr;
    gui::TSpinEdit* AviFrameRateEdit = nullptr;

    gui::TRadioButton* NoCaptionRadio = nullptr;
    gui::TRadioButton* CustomCaptionRadio = nullptr;
    gui::TEdit* CaptionEdit = nullptr;
    gui::TLabel* AddFieldLabel = nullptr;
    std::array<gui::TButton*, 5> FieldButtons{}; // Short Date, Long Date, Short Time, Long Time, Camname
    gui::TButton* SelectFontBtn = nullptr;
    gui::TCheckBox* WriteLastPicCheck = nullptr;
    gui::TRadioButton* TransparentRadio = nullptr;
    gui::TRadioButton* ColorRadio = nullptr;
    gui::TButton* SelectColorBtn = nullptr;
    gui::TImage* ColorSwatch = nullptr;
    gui::TRadioButton* TopRadio = nullptr;
    gui::TRadioButton* BottomRadio = nullptr;
    gui::TRadioButton* LeftRadio = nullptr;
    gui::TRadioButton* RightRadio = nullptr;
    gui::TRadioButton* CenterRadio = nullptr;
    gui::TButton* PreviewBtn = nullptr;
    gui::TImage* PreviewImage = nullptr;

    gui::TButton* OKBtn = nullptr;
    gui::TButton* CancelBtn = nullptr;

private:
    void buildHostPage();
    void buildOtherOptionsPage();
    void buildCaptionsPage();
    void fillFromHost(int index);
    // With no host listed: what CONFIG holds, so that OK keeps it.
    void fillFromConfig(const ConfigRecord& config);
    void setHostComboListStyle();
    bool checkPort();
    // False (after saying which field) when a text of the host or the
    // caption holds a character the records cannot store.
    bool hostTextsFit();
    bool captionTextFits();
    bool textsFit(gui::TTabSheet* page, const std::vector<StoredTextField>& fields);
    void changePassword(bool administrator);
    void showCaptionSettings();
    void takeCaptionSettings();
    void enableFieldButtons();
    void fillSwatch();
    // Draws the sample caption; false (and the error text) when the
    // template cannot be expanded.
    bool drawPreview(std::string* error);
    std::string hostFilePath() const;

    HostList hosts_;
    GlobalCaptionRecord captions_;
    std::string adminPassword_, userPassword_;
    bool restartNeeded_ = false;
};

} // namespace orv
