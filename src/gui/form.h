// The form base: a top-level window whose members carry the controls and
// whose handlers are wired in BuildForm (the design-time properties). Library
// behaviour kept here:
// - CreateForm builds the form, then runs OnCreate;
// - OnShow runs when the form is shown by code, not when the window system
//   restores it;
// - closing asks OnCloseQuery, then OnClose with an action (caHide default,
//   caNone keeps the form open); closing the main form ends the application;
// - a form opens at the place it gives (SetPlace) where that fits the
//   screen's available area, else centred on the window that opens it, and
//   always within the available area (window_place.h);
// - ShowModal runs through the modal service and ends when ModalResult is set;
// - with KeyPreview the form sees key presses before its controls;
// - Enter presses the focused push button, else the form's default button
//   (TButton::SetDefault), as in a dialog.
#pragma once

#include "gui/align_layout.h"
#include "gui/events.h"
#include "gui/services.h"

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>

class QMenuBar;

namespace orv::gui {

class TMainMenu;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
enum class TCloseAction { caNone, caHide, caFree, caMinimize };

class TForm : public QWidget {
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Sets the design-time properties and wires the events.
    virtual void BuildForm() {}
    // Runs OnCreate (CreateForm calls it after BuildForm).
    void DoCreate();

    std::string Caption() const;
    void SetCaption(const std::string& caption);

    TWindowState WindowState() const;
    void SetWindowState(TWindowState state);

    // The layout that docks the form's controls (made on first use).
    TAlignLayout& Docking();
    void SetMenu(TMainMenu* menu);

    int ModalResult() const { return modalResult_; }
    void SetModalResult(int result);
    int ShowModal();
    // The real modal loop (the default modal service): shows the form
    // application-modal and pumps until ModalResult is set or it is hidden.
    int RunModalLoop();

    // A form shown while another runs modally stays within the user's reach
    // (its progress box, a tool window it opens): it stands above that form.
    // A form about to show goes to its place.
    void setVisible(bool visible) override;

    // The place the form gives for its frame's top-left corner, in screen
    // coordinates (moves a shown form at once). A form hidden again keeps
    // the place it was moved to; a form that gives none opens centred on
    // the window that opens it, each time.
    void SetPlace(QPoint frameTopLeft);
    const std::optional<QPoint>& Place() const { return place_; }
    // Off for a window that places itself (the main window, a desktop bar).
    void SetAutoPlace(bool on) { autoPlace_ = on; }

    bool KeyPreview = false;

    TNotifyEvent OnCreate, OnShow, OnHide, OnResize, OnDestroy;
    std::function<void(QObject* sender, TCloseAction& action)> OnClose;
    std::function<void(QObject* sender, bool& canClose)> OnCloseQuery;
    TKeyEvent OnKeyDown, OnKeyUp;

    // The form whose closing ends the application.
    static void SetMainForm(TForm* form);
    static TForm* MainForm();

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    TAlignLayout* docking_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    void placeWindow();

    int modalResult_ = 0;
    bool inModal_ = false;
    bool autoPlace_ = true;
    std::optional<QPoint> place_;
    std::optional<QPoint> hiddenAt_; // where the form with a place was hidden
    QPointer<QWidget> opener_; // the window that opened the shown form
    QSize placedSize_;         // the size the form had when it was placed
    bool previewInstalled_ = false;
};

// Builds a form of class F and runs its OnCreate (Application.CreateForm).
template <class F, class... Args> F* CreateForm(Args&&... args)
{
    auto* form = new F(std::forward<Args>(args)...);
    form->BuildForm();
    form->DoCreate();
    return form;
}

} // namespace orv::gui
