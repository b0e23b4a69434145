/*
 * Setters store the sprite's state as fractions of the board, and UpdateTransform turns it into
 * one matrix in back buffer pixels. Draw, called once per frame, steps the animation, hands the
 * matrix to the shared sprite interface, steps the fade and submits the current frame. Animation
 * and fade take their time from the engine, so they advance only through these calls. After a
 * change of back buffer size or aspect ratio, UpdateTransform has to run again.
 */
#include "SDxSprite.h"

#include "DxGeometry.h"
#include "SDx.h"
#include "SDxLayer.h"
#include "SDxTexture.h"

// Device and sprite interface are borrowed from the engine; the destructor frees only the frame
// table.
SDxSprite::SDxSprite(SDxLayer* owner)
    : engine(owner->GetEngine()),
      layer(owner),
      device(owner->GetEngine()->GetDevice()),
      spriteInterface(owner->GetEngine()->GetSprite())
{
    Reset();
}

SDxSprite::~SDxSprite()
{
    FreeFrames();
}

void SDxSprite::FreeFrames()
{
    delete[] frames;
    frames = nullptr;
    gridFrames = 0;
}

void SDxSprite::Reset()
{
    FreeFrames();
    texture = secondTexture = nullptr;
    columns = rows = 1;
    frameCount = 1;
    frameWidth = frameHeight = 0;
    hidden = 0;
    angle = 0.0f;
    position = D3DXVECTOR2(0.5f, 0.5f);
    hotSpot = D3DXVECTOR2(0.5f, 0.5f);
    size = D3DXVECTOR2(1.0f, 1.0f);
    additive = 0;
    alpha = 255;
    colour = 0xFFFFFFFF;
    fading = 0;
    fadeStart = 0.0;
    fadeDelay = fadeDuration = 0.0f;
    hideAtEnd = 0;
    fadeFrom = fadeTo = fadeLoops = fadeLoopsDone = 0;
    fps = 10.0f;
    loop = 0;
    frame = 0;
    framePosition = 0.0;
    playing = 0;
    UpdateTransform();
}

// All checks come before the first change, so a refused call leaves the sprite as it was. A null
// texture is accepted and detaches the current one.
bool SDxSprite::SetTexture(SDxTexture* newTexture, int newColumns, int newRows, int newFrameCount, int inset,
                           SDxTexture* second)
{
    if (newTexture == texture || newColumns < 1 || newRows < 1 || newFrameCount == 0)
        return false;
    if ((newTexture && !newTexture->GetTexture()) || (second && !second->GetTexture()) || (second && !newTexture))
        return false;
    if (newTexture && second &&
        (newTexture->GetWidth() != second->GetWidth() || newTexture->GetHeight() != second->GetHeight()))
        return false;
    // A frame narrower than a pixel has no size to scale by.
    if (newTexture && (newColumns > newTexture->GetWidth() || newRows > newTexture->GetHeight()))
        return false;
    texture = newTexture;
    secondTexture = second;
    FreeFrames();
    columns = newColumns;
    rows = newRows;
    frameCount = newFrameCount < 0 ? columns * rows : newFrameCount;
    framePosition = 0.0;
    frame = 0;
    if (texture && frameCount > 1) {
        frameWidth = int(DxRoundHalfUp(float(texture->GetWidth()) / float(columns)));
        frameHeight = int(DxRoundHalfUp(float(texture->GetHeight()) / float(rows)));
        int grid = columns * rows;
        // frameCount may exceed the grid: 10 frames on a 4 x 2 grid give 8 rectangles, and Draw
        // shows nothing during the last two.
        gridFrames = frameCount < grid ? frameCount : grid;
        frames = new RECT[size_t(gridFrames)];
        for (int i = 0; i < gridFrames; ++i) {
            int column = i % columns, row = i / columns;
            RECT& r = frames[i];
            SetRect(&r, column * frameWidth, row * frameHeight, column * frameWidth + frameWidth,
                    row * frameHeight + frameHeight);
            // A negative inflate shrinks the rectangle on all sides. With 16-pixel frames and
            // inset 1, column 1 covers 17 to 31 instead of 16 to 32, while frameWidth stays 16.
            InflateRect(&r, -inset, -inset);
        }
    } else {
        frameWidth = texture ? texture->GetWidth() : 0;
        frameHeight = texture ? texture->GetHeight() : 0;
    }
    UpdateTransform();
    return true;
}

const RECT* SDxSprite::GetFrameRect(int index) const
{
    if (!frames || index < 0 || index >= gridFrames)
        return nullptr;
    return &frames[index];
}

void SDxSprite::SetSize(float width, float height)
{
    // The marker -1 is stored undivided, because UpdateTransform tests for exactly that value. On
    // a board 800 wide, a width of 200 becomes 0.25.
    size.x = width == -1.0f ? -1.0f : width / engine->GetBoardWidth();
    size.y = height == -1.0f ? -1.0f : height / engine->GetBoardHeight();
    UpdateTransform();
}

void SDxSprite::SetPosition(float x, float y)
{
    D3DXVECTOR2 p(x / engine->GetBoardWidth(), y / engine->GetBoardHeight());
    if (p == position)
        return;
    position = p;
    UpdateTransform();
}

void SDxSprite::SetHotSpot(float xPercent, float yPercent)
{
    hotSpot = D3DXVECTOR2(xPercent / 100.0f, yPercent / 100.0f);
    UpdateTransform();
}

void SDxSprite::SetAngle(float radians)
{
    angle = radians;
    UpdateTransform();
}

void SDxSprite::SetAlpha(int a)
{
    if (a == alpha)
        return;
    alpha = a < 0 ? 0 : (a > 255 ? 255 : a);
    // White leaves the texture's colours alone, so only the opacity changes: alpha 128 gives
    // 0x80FFFFFF.
    colour = (D3DCOLOR(alpha) << 24) | 0xFFFFFF;
}

float SDxSprite::GetX() const
{
    return position.x * engine->GetBoardWidth();
}

float SDxSprite::GetY() const
{
    return position.y * engine->GetBoardHeight();
}

float SDxSprite::GetWidth() const
{
    return size.x * engine->GetBoardWidth();
}

float SDxSprite::GetHeight() const
{
    return size.y * engine->GetBoardHeight();
}

void SDxSprite::UpdateTransform()
{
    if (!texture) {
        D3DXMatrixIdentity(&transform);
        return;
    }
    colour = (D3DCOLOR(alpha) << 24) | 0xFFFFFF;
    float bufferWidth = float(engine->GetBufferWidth()), bufferHeight = float(engine->GetBufferHeight());
    float ratio = texture->GetImageRatio();
    // Corrects the image ratio for a buffer shaped differently from the engine's aspect ratio.
    // Ratio 1 with aspect 1.6 on a 1000 x 800 buffer becomes 1 / 1.6 * 1.25 = 0.78; equal shapes
    // leave it unchanged.
    if (engine->IsLetterbox() && engine->GetAspectRatio() != 0.0f && bufferHeight > 0.0f)
        ratio = ratio / engine->GetAspectRatio() * bufferWidth / bufferHeight;
    float w = size.x == -1.0f ? 0.0f : bufferWidth * size.x;
    float h = size.y == -1.0f ? 0.0f : bufferHeight * size.y;
    // The free dimension follows from the fixed one, so the fixed one is computed first. If both
    // are -1, both end up 0.
    if (size.x == -1.0f)
        w = h * ratio;
    // An image without a ratio (undecodable) draws with no size.
    if (size.y == -1.0f)
        h = ratio != 0.0f ? w / ratio : 0.0f;
    D3DXVECTOR2 p(position.x * bufferWidth, position.y * bufferHeight);
    D3DXVECTOR2 s(hotSpot.x * w, hotSpot.y * h);
    // The sprite interface draws a frame at its pixel size, so the scale is target size over frame
    // size: 64 over 32 gives 2.
    float kx = frameWidth > 0 ? w / float(frameWidth) : 0.0f;
    float ky = frameHeight > 0 ? h / float(frameHeight) : 0.0f;
    D3DXMATRIX scale, toHotSpot, turn, place;
    D3DXMatrixScaling(&scale, kx, ky, 1.0f);
    D3DXMatrixTranslation(&toHotSpot, -s.x, -s.y, 0.0f);
    D3DXMatrixRotationZ(&turn, angle);
    D3DXMatrixTranslation(&place, p.x, p.y, 0.0f);
    // D3DX matrices apply from left to right. The hot spot is measured in scaled pixels, so
    // scaling comes first; it is then moved to the origin so that the turn pivots on it.
    transform = scale * toHotSpot * turn * place;
}

bool SDxSprite::Fade(int from, int to, int loops, float duration, bool end, float delay)
{
    // StepFade divides by the duration, so zero, negative and NaN are refused here.
    if (!(duration > 0.0f))
        return false;
    int start = from == -1 ? alpha : from;
    int target = to < 0 ? 0 : (to > 255 ? 255 : to);
    if (start == target)
        return false;
    fadeFrom = start;
    fadeTo = target;
    // Each loop is one more run in the opposite direction: 0 to 255 with one loop goes up and back
    // down. -1 never ends.
    fadeLoops = loops < -1 ? -1 : loops;
    fadeLoopsDone = 0;
    fadeDelay = delay;
    fadeDuration = duration;
    fadeStart = engine->GetTime();
    hideAtEnd = end ? 1 : 0;
    fading = 1;
    // Draw returns before StepFade for a hidden sprite, so the fade could not start without this.
    hidden = 0;
    return true;
}

void SDxSprite::SetFrame(int index)
{
    // An index equal to frameCount is allowed; it is the state of a finished animation, in which
    // Draw shows nothing.
    if (index < 0 || index > frameCount)
        return;
    frame = index;
    framePosition = index;
}

void SDxSprite::Play()
{
    playing = 1;
    frame = 0;
    framePosition = 0.0;
}

void SDxSprite::StepAnimation()
{
    // The fraction is carried between calls. At 10 fps and 0.016 s per call, 0.16 is added each
    // time, so frame 1 appears on the seventh call.
    framePosition += engine->GetFrameTime() * fps;
    // Far past the int range the animation is simply over.
    frame = framePosition < 2147483647.0 ? int(framePosition) : 2147483647;
    if (frame < frameCount)
        return;
    if (loop && frameCount > 0) {
        // With 8 frames, position 9 wraps to 1; after a long pause, 20 would give 12 and restarts
        // at 0 instead.
        frame -= frameCount;
        if (frame >= frameCount)
            frame = 0;
        framePosition = frame;
        return;
    }
    // Parks the animation one past its last frame, so the picture disappears until Play, SetFrame
    // or a new texture.
    frame = frameCount;
    playing = 0;
    framePosition = frameCount;
}

void SDxSprite::StepFade()
{
    double now = engine->GetTime();
    double t = 0.0;
    // During the delay t stays 0, which holds the starting alpha. From 0 to 255 over 2 s with a
    // delay of 1 s, t is 0.5 and alpha 127 two seconds after the start.
    if (now - fadeStart >= fadeDelay) {
        t = (now - (fadeStart + fadeDelay)) / fadeDuration;
        if (t > 1.0)
            t = 1.0;
    }
    int a = fadeFrom + int(double(fadeTo - fadeFrom) * t);
    if (a != alpha) {
        alpha = a < 0 ? 0 : (a > 255 ? 255 : a);
        colour = (D3DCOLOR(alpha) << 24) | 0xFFFFFF;
    }
    // The target is met exactly, since t is capped at 1 and the int conversion rounds towards the
    // start before that.
    if (a != fadeTo)
        return;
    if (fadeLoops == -1 || fadeLoopsDone < fadeLoops) {
        fadeLoopsDone++;
        int swap = fadeFrom;
        fadeFrom = fadeTo;
        fadeTo = swap;
        // Restarting the clock makes the delay apply again before every loop.
        fadeStart = now;
        return;
    }
    fading = 0;
    if (hideAtEnd)
        hidden = 1;
}

bool SDxSprite::Draw()
{
    if (!texture)
        return false;
    if (playing)
        StepAnimation();
    // Tested after the step, because StepAnimation may just have moved past the last frame.
    if (frame < 0 || frame >= frameCount)
        return false;
    // Hidden counts as success. The animation has already advanced, but the fade stands still.
    if (hidden)
        return true;
    // Frames beyond the grid have no picture.
    if (frames && frame >= gridFrames)
        return false;
    device->SetRenderState(D3DRS_DESTBLEND, additive ? D3DBLEND_ONE : D3DBLEND_INVSRCALPHA);
    spriteInterface->SetTransform(&transform);
    // Runs before the submit so that the new colour is used at once. A fade that hides the sprite
    // at its end still draws this last time.
    if (fading)
        StepFade();
    // Centre and position are null because the transform already holds the placement.
    const RECT* source = frames ? &frames[frame] : nullptr;
    return SUCCEEDED(spriteInterface->Draw(texture->GetTexture(), source, nullptr, nullptr, colour));
}
