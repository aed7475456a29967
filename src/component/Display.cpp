#include "component/Display.h"

#include "component/Motherboard.h"
#include "platform/render/Renderer.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace qx::component {

using namespace qx::platform;

void Display::ConnectBoard(Motherboard& board) {
    if (currentBoard && currentBoard.get() != &board) currentBoard->ResetDisplay();
    currentBoard = &board;
}

void Display::DisconnectBoard() {
    if (!currentBoard) return;
    AllowZoom(false);
    Ref<Motherboard> board = currentBoard;
    currentBoard = nullptr;
    board->ResetDisplay();
}

void Display::ApplyScreen(RectTransform& rect) {
    if (!screenCanvas) return;
    rect.SetParent(screenCanvas.get(), false);
    rect.SetAsLastSibling();
    rect.SetLocalPositionAndRotation(Vector3(0), Quaternion(1, 0, 0, 0));
    rect.SetLocalScale(Vector3(1));
    rect.SetSizeDelta(Vector2(0));
}

void Display::AllowZoom(bool value) {
    if (trigger) trigger->SetActive(value);
    if (!value) ZoomOut();
}

void Display::Damage() {
    Hardware::Damage();
    Switch(false, false);
    DisconnectBoard();
    if (screen && brokenScreenMaterial) screen->SetSharedMaterial(brokenScreenMaterial);
}

}  // namespace qx::component
