/*
 * Manages a screen's link to a board, its zoom and its no-signal picture. ConnectBoard and
 * DisconnectBoard keep currentBoard in step with the board's own side through ResetDisplay. ZoomIn
 * moves the canvas to the scene root and blanks the main camera, and ZoomOut undoes both from the
 * values saved on the way in. Losing the link or breaking also ends the zoom.
 */
#include "component/Display.h"

#include "component/Motherboard.h"
#include "component/software/os/ComputerSystem.h"
#include "frame/Main.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace qx::component {

using namespace qx::platform;

void Display::Start() {
    Hardware::Start();
    canvas = gameObject().GetComponentInChildren<Canvas>(true);
    if (Canvas* c = canvas.get()) {
        rect = &c->rectTransform();
        defaultDelta = rect->sizeDelta();
    }
    power_ = PowerChanged.Subscribe([this](bool on) { RefreshScreen(on); });
    cam = Camera::main();
    if (canvas && cam) canvas->SetWorldCamera(cam.get());
}

void Display::OnDestroy() {
    // Leave the zoomed view without putting the canvas back: this hierarchy is going.
    if (isZoom) {
        // Cleared first, so that the ZoomOut reached through DisconnectBoard below returns at once
        // and leaves the canvas alone.
        isZoom = false;
        if (frame::Main* main = frame::Main::Instance()) main->OnUnfocus();
        if (Camera* camera = cam.get()) camera->cullingMask = previousCullingMask;
    }
    StopNoSignalAnimation();
    // A board's interface that is not in this hierarchy (on a canvas of the scene root) goes back
    // to the board; one inside it has already been told it goes with the screen.
    if (Motherboard* board = currentBoard.get()) {
        auto* system = board->System();
        RectTransform* shown = system ? system->Screen() : nullptr;
        if (shown && shown->IsChildOf(transform())) currentBoard = nullptr;
        else DisconnectBoard();
    }
    DestroyDetachedCanvas();
}

void Display::ConnectBoard(Motherboard& board) {
    if (currentBoard && currentBoard.get() != &board) currentBoard->ResetDisplay();
    currentBoard = &board;
}

void Display::DisconnectBoard() {
    if (!currentBoard) return;
    AllowZoom(false);
    // The link is cleared before the board is told, so a call back into DisconnectBoard finds
    // nothing to do. The local reference keeps the board at hand for that last call.
    Ref<Motherboard> board = currentBoard;
    currentBoard = nullptr;
    board->ResetDisplay();
}

void Display::ApplyScreen(RectTransform& system) {
    if (!screenCanvas) return;
    system.SetParent(screenCanvas.get(), false);
    system.SetAsLastSibling();
    system.SetLocalPositionAndRotation(Vector3(0), Quaternion(1, 0, 0, 0));
    system.SetLocalScale(Vector3(1));
    system.SetSizeDelta(Vector2(0));
}

void Display::AllowZoom(bool value) {
    if (trigger) trigger->SetActive(value);
    if (!value) ZoomOut();
}

void Display::ZoomIn() {
    if (Damaged() || isZoom) return;
    isZoom = true;
    if (frame::Main* main = frame::Main::Instance()) {
        // The focus callback may outlast the display, so it holds a reference it can test instead
        // of a bare this.
        Ref<Display> self(this);
        main->Focus([self] {
            if (Display* d = self.get()) d->ZoomOut();
        });
    }
    if (Canvas* c = canvas.get()) {
        c->SetRenderMode(RenderMode::ScreenSpaceOverlay);
        c->transform().SetParent(nullptr, false);
        // Under every other overlay: the way back out (the focus layer) must stay on top of it.
        previousSortingOrder_ = c->sortingOrder();
        c->SetSortingOrder(kZoomedSortingOrder);
    }
    if (Camera* camera = cam.get()) {
        // Saved only on entering; the isZoom test above keeps a second call from overwriting it
        // with the empty mask.
        previousCullingMask = camera->cullingMask;
        camera->cullingMask = LayerMask::kNothing;
    }
}

void Display::ZoomOut() {
    if (!isZoom) return;
    isZoom = false;
    if (frame::Main* main = frame::Main::Instance()) main->OnUnfocus();
    if (Canvas* c = canvas.get()) c->SetSortingOrder(previousSortingOrder_);
    // The canvas goes back to its own place first, because the position, scale and size set below
    // are relative to its parent.
    ResetCanvas();
    if (RectTransform* r = rect.get()) {
        r->SetLocalPositionAndRotation(Vector3(0), Quaternion(1, 0, 0, 0));
        r->SetLocalScale(Vector3(1));
        r->SetSizeDelta(defaultDelta);
    }
    if (Camera* camera = cam.get()) camera->cullingMask = previousCullingMask;
}

void Display::RefreshScreen(bool on) {
    if (on) {
        StopNoSignalAnimation();
        return;
    }
    // Losing power again restarts the wait from zero rather than running two sequences side by
    // side.
    noSignalSequence_.Stop();
    if (isActiveAndEnabled()) noSignalSequence_ = StartSequence(DisplayNoSignal());
}

Sequence Display::DisplayNoSignal() {
    // Counted from the power loss, the picture shows from second 2 to second 4.
    co_await Wait(2);
    if (noSignal) noSignal->SetActive(true);
    co_await Wait(2);
    if (noSignal) noSignal->SetActive(false);
}

void Display::StopNoSignalAnimation() {
    noSignalSequence_.Stop();
    if (noSignal) noSignal->SetActive(false);
}

void Display::Damage() {
    Hardware::Damage();
    Switch(false, false);
    // Switching off can start the no-signal sequence through RefreshScreen, so it is stopped after
    // the switch, not before.
    StopNoSignalAnimation();
    DisconnectBoard();
    // DisconnectBoard ends the zoom only when a board is linked; this covers a screen without one.
    ZoomOut();
    if (screen && brokenScreenMaterial) screen->SetSharedMaterial(brokenScreenMaterial);
}

void Display::DestroyDetachedCanvas() {
    Canvas* c = canvas.get();
    // A canvas still inside this hierarchy goes with it; only one moved outside needs destroying
    // by hand.
    if (!c || c->transform().IsChildOf(transform())) return;
    Destroy(&c->gameObject());
}

}  // namespace qx::component
