/*
 * Builds the terminal's window and registers its builder under the name "Terminal". The builder
 * puts a Terminal component on the window's root, lays out a clipped output screen above an input
 * row, and hands the component pointers to the output text, the row and the field. Submitting the
 * field and clicking the Enter button both end in Terminal::Enter, so a typed line takes the same
 * path either way.
 */
#include "component/software/Terminal.h"
#include "content/apps/AppWindows.h"
#include "content/apps/ToolWindows.h"
#include "content/ui/UiBuilder.h"
#include "frame/Localization.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace qx::content {

using namespace qx::platform;
using component::software::Terminal;
using tool_window::Child;
using tool_window::Translated;

namespace {

constexpr Color kScreenColor{0.08f, 0.09f, 0.12f, 1};
constexpr Color kScreenText{0.82f, 0.9f, 0.84f, 1};

// The cast is unchecked, so pass only objects that were made with a RectTransform.
RectTransform& Rt(GameObject& go) { return static_cast<RectTransform&>(go.transform()); }

// One line per command: what to type, then what it does in the player's language.
std::string HelpText() {
    struct Entry {
        const char* usage;
        const char* what;
    };
    static const Entry kEntries[] = {
        {"help", "Shows this list"},
        {"clear", "Clears the screen"},
        {"close", "Closes the terminal"},
        {"hide-input", "Stops repeating typed commands"},
        {"system-id", "Shows the ID of this computer"},
        {"delay MILLISECONDS", "Waits"},
        {"beep HERTZ MILLISECONDS", "Plays a tone"},
        {"shutdown", "Shuts this computer down"},
        {"remote ID startup", "Starts another computer"},
        {"remote ID shutdown", "Shuts another computer down"},
        {"remote ID open PATH", "Opens a file on another computer"},
    };
    std::string help;
    for (const Entry& e : kEntries) {
        // The newline goes in front of each entry but the first, so the text has no empty line at
        // either end.
        if (!help.empty()) help += '\n';
        // Only the description is looked up for translation. The usage stays as it has to be
        // typed, as in "clear - Clears the screen".
        help += std::string(e.usage) + " - " + frame::Localization::GetText(e.what);
    }
    return help;
}

component::software::App& BuildTerminal(const AppEntry& /*entry*/, const AppWindowParts& parts) {
    const UiBuilder ui(UiStyle::Desktop);
    const UiMetrics& m = ui.theme().metrics;
    auto& terminal = parts.root->AddComponent<Terminal>();
    // The help is put together here, in the language that is set when the window is built.
    terminal.help = HelpText();

    GameObject& body = *parts.content;
    auto& column = body.AddComponent<VerticalLayoutGroup>();
    column.SetSpacing(m.spacing);
    column.SetChildControlSize(true, true);
    column.SetChildForceExpand(true, false);

    GameObject& screen = Child(body, "Screen");
    // The screen takes the height that the input row leaves over.
    UiBuilder::SetFlexible(screen, 1, 1);
    Image& backdrop = screen.AddComponent<Image>();
    backdrop.SetSprite(UiSprites::RoundedRect(m.smallRadius));
    backdrop.SetType(Image::Type::Sliced);
    backdrop.SetColor(kScreenColor);
    // Lines beyond the window are cut off at its edge.
    screen.AddComponent<RectMask2D>();
    GameObject& lines = Child(screen, "Output");
    Rt(lines).Stretch(m.padding * 0.5f);
    Text& output = lines.AddComponent<Text>();
    output.SetFontSize(m.smallSize);
    output.SetColor(kScreenText);
    output.SetHorizontalOverflow(HorizontalWrapMode::Wrap);
    output.SetVerticalOverflow(VerticalWrapMode::Overflow);
    output.SetRaycastTarget(false);
    lines.SetActive(false);
    terminal.output = &output;

    GameObject& line = ui.AddRow(body, "Input Line");
    UiBuilder::SetSize(line, -1, m.fieldHeight);
    line.GetComponent<HorizontalLayoutGroup>()->SetChildAlignment(TextAnchor::MiddleLeft);
    ui.AddLabel(line, ">", TextRole::Body).SetRaycastTarget(false);
    InputField& field = ui.AddInputField(line, "Type a command");
    // The placeholder is not typed as a Text, so a field without one, or with another graphic,
    // just skips the translation.
    if (auto* hint = dynamic_cast<Text*>(field.placeholder())) Translated(*hint);
    // A line goes to the terminal as typed: markup in it is shown, never read, in the field.
    if (Text* typed = field.textComponent()) typed->SetSupportRichText(false);
    Button& enter = Translated(ui.AddButton(line, "Enter"));
    terminal.inputObj = &line;
    terminal.input = &field;

    // Both handlers keep a Ref and test it first, so an event that finds it empty does nothing.
    // The submitted string is ignored, as Terminal has the field itself.
    Ref<Terminal> self(&terminal);
    field.onSubmit.AddListener([self](const std::string&) {
        if (self) self->Enter();
    });
    enter.onClick.AddListener([self] {
        if (self) self->Enter();
    });
    return terminal;
}

}  // namespace

void RegisterTerminalWindow() { AppWindows::RegisterBuilder("Terminal", BuildTerminal); }

}  // namespace qx::content
