// What pixels alone cost on this machine: a fixed picture of one drawing, laid edge to edge as
// quads its own size over the whole canvas several times, drawn blended and then copied through
// the game's renderer, each frame timed as the battle's are and the bare frame taken off. On a
// software rasteriser this is most of a frame, so the battle's blended and copied screens times
// these costs are a floor under its drawing figure that no drawing code can go below.
#pragma once

namespace Ostmere::App {
class FrontEnd;
}

namespace Ostmere::Bench {

class FrameTimer;

struct FillRate {
    double blendedScreenMs = 0;  // one screen of blended pixels
    double copiedScreenMs = 0;   // one screen of copied pixels
    double screens = 0;          // covered by each timed frame (counted, not assumed)
    bool measured = false;       // false when the drawing is missing
    // The battle's drawing cannot cost less than the bare frame plus its pixels.
    double FloorMs(double bareMs, double blended, double copied) const {
        return bareMs + blended * blendedScreenMs + copied * copiedScreenMs;
    }
};

// `key` names the drawing; `layers` how many times the canvas is covered in each timed frame.
FillRate MeasureFillRate(App::FrontEnd& fe, FrameTimer& timer, const char* key, int layers,
                         int frames);

}  // namespace Ostmere::Bench
