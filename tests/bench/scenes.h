// Pictures for the benchmarks: a few different 640 x 480 scenes (gradients
// and outlines, so that they code like camera pictures rather than flat
// colours).
#pragma once

#include "fakes/fake_pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <memory>
#include <vector>

namespace orvbench {

// A few different 640 x 480 scenes; the host encodes one per poll.
inline orvfake::PictureSource Scenes()
{
    auto scenes = std::make_shared<std::vector<QImage>>();
    for (int i = 0; i < 8; ++i) {
        QImage image(640, 480, QImage::Format_RGB32);
        QPainter p(&image);
        QLinearGradient g(0, 0, 640, 480);
        g.setColorAt(0, orvfake::SolidColourFor(i, 0));
        g.setColorAt(1, orvfake::SolidColourFor(i, 5).darker(300));
        p.fillRect(image.rect(), g);
        p.setPen(Qt::white);
        for (int k = 0; k < 40; ++k)
            p.drawEllipse(QPoint((k * 53 + i * 31) % 640, (k * 37 + i * 17) % 480), 10 + k % 30, 8 + k % 20);
        p.end();
        scenes->push_back(image);
    }
    return [scenes](const orvfake::FrameInfo& f) { return (*scenes)[size_t(f.camera + f.sequence) % scenes->size()]; };
}

} // namespace orvbench
