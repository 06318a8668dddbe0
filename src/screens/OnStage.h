// A picture that follows its owner about the road (a bubble over a car, a car's caption) is drawn
// inside the stage wherever the owner stands: placed where its owner puts it, then moved sideways by
// as much as its drawn pixels pass the stage's left or right edge.
#pragma once

namespace engine {
class Image;
}  // namespace engine

namespace fw {

// Moves `image` along its parent's x so that its drawn pixels lie between the stage's edges; an
// image that is not on the stage, or draws nothing, stays where it is.
void keepOnStage(engine::Image& image);

}  // namespace fw
