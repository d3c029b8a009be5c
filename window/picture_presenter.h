#pragma once
#include <SDL_render.h>

#include "vga/picture_fit.h"
#include "vga/renderer.h"

namespace scrivo::window {

// Draws the picture on an SDL renderer as large as its output allows
// (vga::fit_picture), black around it:
// - at a whole multiple, one copy with hard pixel edges;
// - otherwise sharp: the picture is enlarged to the next whole multiple
//   above the size with hard edges, into a texture kept for that multiple,
//   and that texture is filtered down once to the size. Every pixel of the
//   picture stays a crisp block, only its edges are blended, and the
//   picture fills the window instead of keeping a wide black frame.
// The caller presents the renderer.
class PicturePresenter {
public:
    explicit PicturePresenter(SDL_Renderer* renderer);
    ~PicturePresenter();
    PicturePresenter(const PicturePresenter&) = delete;
    PicturePresenter& operator=(const PicturePresenter&) = delete;

    // False when SDL could not make the picture's texture (SDL_GetError says why).
    bool ready() const { return picture_ != nullptr; }

    // Draws the picture over the renderer's whole output; the fit it used.
    // Only `changed` is copied from the picture: the rest is as the last
    // draw left it.
    vga::PictureFit draw(const vga::Picture& picture, vga::PictureArea changed = vga::WHOLE_PICTURE);

private:
    // The texture of the picture enlarged `scale` times, made when the multiple
    // changes; none if SDL cannot make it (then the picture is drawn straight).
    SDL_Texture* enlarged(int scale);

    SDL_Renderer* renderer_;
    SDL_Texture* picture_ = nullptr;   // the picture itself, streamed in at each draw
    SDL_Texture* enlarged_ = nullptr;  // a render target, filtered when drawn
    int enlarged_scale_ = 0;
};

}  // namespace scrivo::window
