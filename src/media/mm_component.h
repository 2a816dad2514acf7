// The component bases of the multimedia library. A component belongs to its
// owner (its QObject parent) and has a design mode: entering or leaving it is
// one overridable operation that also reaches the children. Nothing in the
// program runs in design mode; the components that behave differently there
// keep that behaviour behind Designing().
#pragma once

#include <QObject>

namespace orv::media {

// True when the object is a multimedia component or control in design mode.
bool IsDesigning(const QObject* object);
// Switches the design mode of every multimedia component and control among
// the children of parent (the children pass it on to theirs).
void SetChildrenDesigning(QObject* parent, bool designing);

class TMMComponent : public QObject {
public:
    // A component starts in design mode when its owner is in it.
    explicit TMMComponent(QObject* owner = nullptr);

    bool Designing() const { return designing_; }
    // Enters or leaves design mode, the children with it.
    virtual void SetDesigning(bool designing);

private:
    bool designing_ = false;
};

class TMMNonVisualComponent : public TMMComponent {
public:
    using TMMComponent::TMMComponent;
};

// The base of the library's file dialogs: Execute shows the dialog and says
// whether the user accepted.
class TMMCommonDialog : public TMMComponent {
public:
    using TMMComponent::TMMComponent;
    virtual bool Execute() = 0;
};

} // namespace orv::media
