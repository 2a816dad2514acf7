/*
 * Carries design mode through the QObject tree. A component copies its owner's mode when it is
 * constructed. SetDesigning stores the flag and then walks the children.
 */
#include "media/mm_component.h"

#include "media/mm_control.h"

namespace orv::media {

bool IsDesigning(const QObject* object)
{
    if (const auto* c = dynamic_cast<const TMMComponent*>(object))
        return c->Designing();
    if (const auto* c = dynamic_cast<const TMMCustomControl*>(object))
        return c->Designing();
    return false;
}

void SetChildrenDesigning(QObject* parent, bool designing)
{
    // The walk stops at each multimedia component or control, whose virtual SetDesigning carries
    // the mode further down. Other children are searched through.
    for (QObject* child : parent->children()) {
        if (auto* c = dynamic_cast<TMMComponent*>(child))
            c->SetDesigning(designing);
        else if (auto* c = dynamic_cast<TMMCustomControl*>(child))
            c->SetDesigning(designing);
        else
            SetChildrenDesigning(child, designing);
    }
}

TMMComponent::TMMComponent(QObject* owner) : QObject(owner), designing_(IsDesigning(owner)) {}

void TMMComponent::SetDesigning(bool designing)
{
    designing_ = designing;
    SetChildrenDesigning(this, designing);
}

} // namespace orv::media
