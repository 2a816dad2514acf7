/*
 * Reads the ORVRC_CAMBAR switch and, in an unattended run, queues a one-shot task on the main
 * window's event loop. That task opens the camera bar through the window's own button handler and
 * moves the bar to the named edge. CameraBarEdgeOf maps the switch text to an edge.
 */
#include "app/program/cambar_switch.h"

#include "app/main/orvmain.h"
#include "app/program/demo_switches.h"
#include "platform/guard.h"

#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace orv {

std::optional<media::TAppBarEdge> CameraBarEdgeOf(const std::string& value)
{
    static const struct {
        const char* name;
        media::TAppBarEdge edge;
    } kEdges[] = {{"float", media::abeFloat}, {"left", media::abeLeft},     {"top", media::abeTop},
                  {"right", media::abeRight}, {"bottom", media::abeBottom}};
    // Matching is exact and case-sensitive, so "Left" names no edge.
    for (const auto& e : kEdges)
        if (value == e.name)
            return e.edge;
    return std::nullopt;
}

void ArmCameraBarSwitch(Torvmain& mainWindow)
{
    const char* value = std::getenv("ORVRC_CAMBAR");
    if (!value || !*value)
        return;
    if (!UnattendedRun()) {
        std::fprintf(stderr, "orvrc: ORVRC_CAMBAR is taken only in an unattended run (ORVRC_QUIT_AFTER_MS)\n");
        return;
    }
    const std::optional<media::TAppBarEdge> edge = CameraBarEdgeOf(value);
    if (!edge) {
        std::fprintf(stderr, "orvrc: ORVRC_CAMBAR: \"%s\" is none of float, left, top, right, bottom\n", value);
        return;
    }
    // The QPointer lets the delayed task see that the window was destroyed before the loop ran it.
    QPointer<Torvmain> window = &mainWindow;
    // Once the loop runs: the window is shown by then.
    QTimer::singleShot(0, &mainWindow, [window, edge = *edge, name = std::string(value)] {
        if (!window)
            return;
        // The report after this block checks the window and the bar again, so the message reflects
        // the bar's actual state rather than the calls made.
        RunGuarded([&] {
            // A bar that is already open is kept and only moved.
            if (!window->CameraBar())
                window->Button2Click(window->Button2);
            if (Tquickbar* bar = window->CameraBar())
                bar->SetEdge(edge);
        });
        if (window && window->CameraBar())
            std::fprintf(stderr, "orvrc: camera bar opened: %s\n", name.c_str());
        else
            std::fprintf(stderr, "orvrc: camera bar not opened\n");
    });
}

} // namespace orv
