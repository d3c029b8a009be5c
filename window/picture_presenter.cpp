#include "window/picture_presenter.h"

namespace scrivo::window {

namespace {

// Each pixel's four bytes in memory order, as vga::Rgba holds them.
constexpr Uint32 PICTURE_FORMAT = SDL_PIXELFORMAT_RGBA32;

SDL_Rect rect_of(const vga::PictureFit& fit) { return {fit.x, fit.y, fit.width, fit.height}; }

}  // namespace

PicturePresenter::PicturePresenter(SDL_Renderer* renderer) : renderer_(renderer) {
    picture_ = SDL_CreateTexture(renderer_, PICTURE_FORMAT, SDL_TEXTUREACCESS_STREAMING, vga::PICTURE_WIDTH,
                                 vga::PICTURE_HEIGHT);
    if (!picture_) return;
    SDL_SetTextureScaleMode(picture_, SDL_ScaleModeNearest);
    // The picture is opaque: copied, not blended, whatever a render target held before.
    SDL_SetTextureBlendMode(picture_, SDL_BLENDMODE_NONE);
}

PicturePresenter::~PicturePresenter() {
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    if (picture_) SDL_DestroyTexture(picture_);
}

SDL_Texture* PicturePresenter::enlarged(int scale) {
    if (scale == enlarged_scale_) return enlarged_;
    if (enlarged_) SDL_DestroyTexture(enlarged_);
    enlarged_scale_ = scale;
    enlarged_ = SDL_CreateTexture(renderer_, PICTURE_FORMAT, SDL_TEXTUREACCESS_TARGET,
                                  vga::PICTURE_WIDTH * scale, vga::PICTURE_HEIGHT * scale);
    if (!enlarged_) return nullptr;
    SDL_SetTextureScaleMode(enlarged_, SDL_ScaleModeLinear);
    SDL_SetTextureBlendMode(enlarged_, SDL_BLENDMODE_NONE);
    return enlarged_;
}

vga::PictureFit PicturePresenter::draw(const vga::Picture& picture, vga::PictureArea changed) {
    if (!changed.empty()) {
        const SDL_Rect area{changed.x, changed.y, changed.width, changed.height};
        const vga::Rgba* first = &picture.pixels[std::size_t(changed.y) * vga::PICTURE_WIDTH + changed.x];
        SDL_UpdateTexture(picture_, &area, first, vga::PICTURE_WIDTH * int(sizeof(vga::Rgba)));
    }
    // The renderer's size in pixels: on a high-density display more than the window's size in points.
    int width = 0, height = 0;
    SDL_GetRendererOutputSize(renderer_, &width, &height);
    const vga::PictureFit fit = vga::fit_picture(width, height);
    const SDL_Rect target = rect_of(fit);

    SDL_Texture* source = picture_;
    if (!fit.whole) {
        // Enlarged with hard edges first; a renderer without render targets draws the picture straight.
        if (SDL_Texture* large = enlarged(fit.scale); large && SDL_SetRenderTarget(renderer_, large) == 0) {
            SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
            SDL_SetRenderTarget(renderer_, nullptr);
            source = large;
        }
    }
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_RenderCopy(renderer_, source, nullptr, &target);
    return fit;
}

}  // namespace scrivo::window
