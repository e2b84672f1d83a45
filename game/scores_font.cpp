/*
 * Drives one row of a scores list that is built from a graph instance. Init binds the row's
 * sub-nodes under a path, SetValue writes a row's text and colours into them, and CanRender tells
 * whether a font has a glyph for every visible character of a text. If the row's "tex" node is not
 * an IText, Init puts the row in display-text mode, where SetValue shows only the plain text under
 * switch index 1. ScoresFontContainer binds rows of this type under the container's paths.
 */
#include "game/scores_font.h"

#include "game/helpers.h"
#include "graph/display_text.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/switch.h"
#include "graph/text.h"

namespace Vorn {
namespace App {

namespace {

constexpr SInt32 kScoreRowDepthOrder = 705000;

// Row colours by style id: the current profile stands out in white, the others in the online
// list's two row colours.
const struct
{
    const char* mStyle;
    Color mColor;
} kRowStyles[] = {
    {"highlight", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"1", {0.0f, 0.0f, 0.0f, 0.7f}},
    {"2", {0.28f, 0.11f, 0.06f, 0.8f}},
};

} // namespace

// Rows start in the normal mode; only Init can switch a row to display-text mode.
ScoresFont::ScoresFont() : GraphPositionObject(kScoreRowDepthOrder), mDisplayTextMode(0) {}

void ScoresFont::Reset()
{
    GraphPositionObject::Reset();
    SetActive(false);
}

Bool ScoresFont::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    Observe(mInstance.GetReference(nameSpace, path));
    // With no "/tex" node the row keeps mode 0 and mTex stays invalid, so SetValue skips it; a
    // "/tex" node of another type selects display-text mode instead.
    if (Graph::INode* tex = nameSpace->FindNode(path + "/tex")) {
        if (dynamic_cast<Graph::IText*>(tex) != nullptr)
            Observe(mTex.GetReference(tex));
        else
            mDisplayTextMode = 1;
        // The lookup's hold on the node is dropped in both branches once its type is known.
        tex->RemoveReference();
    }
    Observe(mText.GetReference(nameSpace, path + "/text"));
    Observe(mParameters.GetReference(nameSpace, path + "/parameters"));
    Observe(mParametersScore.GetReference(nameSpace, path + "/parameters_score"));
    Observe(mScore.GetReference(nameSpace, path + "/score"));
    Observe(mSwitch.GetReference(nameSpace, path + "/switch"));
    if (mInstance.IsValid())
        SnapTransformsToPixelGrid(mInstance.GetNode(), kListTexturePixel);
    // Only the position binding decides the result: references above that failed to resolve do not
    // make Init fail.
    return BindTransform(nameSpace, path + "/position", index);
}

Graph::INode* ScoresFont::GetRootNode() const
{
    return mInstance.GetNode();
}

void ScoresFont::SetValue(const String& text, SInt32 form, const String& style)
{
    for (const auto& row : kRowStyles) {
        // A style with no entry in the table leaves both colours as they were; the matching colour
        // goes to slot 1 of both the text and score parameters.
        if (style == row.mStyle) {
            mParameters.Get()->SetColor(1, row.mColor);
            mParametersScore.Get()->SetColor(1, row.mColor);
        }
    }
    // In display-text mode the requested form is ignored and the tex node is never written.
    if (mDisplayTextMode != 0) {
        mSwitch.Get()->SetIndex(1);
        mText.Get()->SetText(text);
        return;
    }
    mSwitch.Get()->SetIndex(form);
    mText.Get()->SetText(text);
    if (mTex.IsValid())
        mTex.Get()->SetText(text);
}

Bool ScoresFont::CanRender(const String& text, const Graph::IDisplayText* font)
{
    if (font == nullptr)
        return false;
    const char* bytes = text.GetText();
    const SInt32 length = text.GetLength();
    // Bytes up to the space character are skipped, so spaces and control characters never need a
    // glyph, and an empty text yields true.
    for (SInt32 i = 0; i < length;) {
        if (UInt8(bytes[i]) <= ' ') {
            ++i;
            continue;
        }
        // A lead byte gathers the continuation bytes that follow it into one character.
        SInt32 end = i + 1;
        // A byte below 0xC0, including a stray continuation byte, is checked as a one-byte string;
        // for example "é" stored in two bytes is checked as one two-byte string, and "a b" checks
        // only "a" and "b".
        if (UInt8(bytes[i]) >= 0xC0) {
            while (end < length && UInt8(bytes[end]) >= 0x80 && UInt8(bytes[end]) <= 0xBF)
                ++end;
        }
        if (!font->HasGlyph(String(bytes + i, end - i)))
            return false;
        i = end;
    }
    return true;
}

Bool ScoresFontContainer::Init(Graph::INamespace* nameSpace, const String& basePath)
{
    return GraphInstanceContainer<ScoresFont>::Init(nameSpace, basePath, "/scoresfont_container", "/scoresfont");
}

} // namespace App
} // namespace Vorn
