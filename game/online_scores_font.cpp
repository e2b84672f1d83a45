/*
 * Fills the online high-score list's rows from the score service's entries, showing only the rows
 * near the current scroll position. OnlineScoresFontHandler pools OnlineScoresFont rows. Refresh
 * asks the service for a new list and shows one loading row. Update takes the list's scroll value
 * and waits until the service is no longer busy. It then clears the pool once after a refresh,
 * releases rows that have left the visible window and obtains rows for the ranks now inside it.
 * GetMaxScroll and GetHighlightScroll give scroll limits and targets in the same units, 40 per
 * row.
 */
#include "game/online_scores_font.h"

#include <algorithm>

#include "foundation/text.h"
#include "game/halvex_highscores.h"
#include "game/helpers.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/text.h"

namespace Vorn {
namespace App {

namespace {

constexpr SInt32 kScoreRowDepthOrder = 705000;
constexpr Float kRowSpacing = 40.0f;
// Smallest scroll value; GetMaxScroll and GetHighlightScroll never return less than this.
constexpr Float kTopScroll = 240.0f;
const char* const kPlaceholderRank = "- - - - - - -";

// The rows stand in the scroll list's picture.
Float Snap(Float position)
{
    return AlignToPixelGrid(position, 0.0f, kListTexturePixel);
}

} // namespace

OnlineScoresFont::OnlineScoresFont() : GraphPositionObject(kScoreRowDepthOrder), mRankShown(0), mBound(false) {}

void OnlineScoresFont::Reset()
{
    GraphPositionObject::Reset();
    SetActive(false);
    mRankShown = 0;
}

Bool OnlineScoresFont::Init(Graph::INamespace* nameSpace, const String& path, UInt32 index)
{
    // A row without a position node stays unbound, yet Init still succeeds. The handler reads
    // IsBound of the first row to decide whether the online list is enabled at all.
    Graph::INode* position = nameSpace->FindNode(path + "/position");
    if (position == nullptr)
        return true;
    // The lookup only tests that the node exists, so the reference it returned is dropped at once.
    position->RemoveReference();
    mBound = true;
    Observe(mInstance.GetReference(nameSpace, path));
    Observe(mRank.GetReference(nameSpace, path + "/rank"));
    Observe(mName.GetReference(nameSpace, path + "/name"));
    Observe(mScore.GetReference(nameSpace, path + "/score"));
    Observe(mParameters.GetReference(nameSpace, path + "/parameters"));
    if (mInstance.IsValid())
        SnapTransformsToPixelGrid(mInstance.GetNode(), kListTexturePixel);
    return BindTransform(nameSpace, path + "/position", index);
}

Graph::INode* OnlineScoresFont::GetRootNode() const
{
    return mInstance.GetNode();
}

void OnlineScoresFont::SetText(const Logic::GraphNodeT<Graph::IText>& node, const String& text)
{
    if (node.IsValid())
        node.Get()->SetText(text);
}

void OnlineScoresFont::SetRank(UInt32 rank)
{
    char text[64];
    // Rank 0 shows the dash placeholder. Ranks from one million up lose the trailing dot, so 42
    // shows "42." but 1000000 shows "1000000".
    if (rank == 0)
        Util::PrintToBuffer(text, sizeof(text), "%s", kPlaceholderRank);
    else
        Util::PrintToBuffer(text, sizeof(text), rank < 1000000 ? "%u." : "%u", rank);
    SetRankText(text);
    // Update compares this stored rank with the visible window to decide which rows to keep.
    mRankShown = rank;
}

void OnlineScoresFont::SetRankText(const String& text)
{
    SetText(mRank, text);
}

void OnlineScoresFont::SetNameText(const String& text)
{
    SetText(mName, text);
}

void OnlineScoresFont::SetScoreText(const String& text)
{
    SetText(mScore, text);
}

void OnlineScoresFont::SetColor(const Color& color)
{
    if (mParameters.IsValid())
        mParameters.Get()->SetColor(1, color);
}

Bool OnlineScoresFont::IsNear(Float x, Float y, Float radius) const
{
    const Float dx = mPosition.x - x;
    const Float dy = mPosition.y - y;
    // The 60 units are added to the caller's radius, so with radius 20 a point counts as near
    // within 80 units of the row.
    const Float reach = radius + 60.0f;
    return dx * dx + dy * dy < reach * reach;
}

OnlineScoresFontHandler::OnlineScoresFontHandler(HalvexHighscores* highscores)
    : mHighscores(highscores), mRefreshPending(0), mJustRefreshed(0), mEnabled(0), mLastScroll(0.0f)
{
}

Bool OnlineScoresFontHandler::Init(Graph::INamespace* nameSpace, const String& basePath)
{
    const Bool bound = GraphInstanceContainer<OnlineScoresFont>::Init(nameSpace, basePath,
                                                                      "/onlinescoresfont_container",
                                                                      "/onlinescoresfont");
    const OnlineScoresFont* first = GetEntry(0);
    mEnabled = first != nullptr && first->IsBound() ? 1 : 0;
    return bound;
}

void OnlineScoresFontHandler::Refresh(const String& playerName)
{
    // With no bound rows nothing is requested and no refresh stays pending, so IsEmpty then
    // depends only on the service's entries.
    if (mEnabled == 0) {
        mRefreshPending = 0;
        return;
    }
    mHighscores->RequestScoreList(playerName);
    mRefreshPending = 1;
    mJustRefreshed = 0;
    ReleaseAll();
    // Clearing mLastScroll keeps the first Update after the list arrives from skipping on an
    // unchanged scroll, unless that scroll is exactly 0.
    mLastScroll = 0.0f;
    if (OnlineScoresFont* row = Obtain()) {
        row->SetColor(Color{0.0f, 0.0f, 0.0f, 0.8f});
        row->SetRankText("");
        row->SetNameText("Loading...");
        row->SetScoreText("");
        row->SetPosition(0.0f, Snap(-150.0f));
        row->UpdateTransform();
    }
}

void OnlineScoresFontHandler::ShowRow(UInt32 row)
{
    // row is 1-based, so row 1 reads entry 0; callers keep row between 1 and the entry count.
    const HalvexHighscores::Entry& entry = mHighscores->GetEntries()[SInt32(row - 1)];
    OnlineScoresFont* font = Obtain();
    if (font == nullptr)
        return;
    // Entries ranked below 1 show dashes and rank 0, which SetRank renders as the placeholder.
    if (entry.mRank >= 1) {
        font->SetRank(entry.mRank);
        font->SetNameText(entry.mName);
        font->SetScoreText(FormatScore(entry.mScore1));
    } else {
        font->SetRank(0);
        font->SetNameText("- - - - - - - - - - - - -");
        font->SetScoreText("- - - - - - - - - - - -");
    }
    // Rows step 40 units down from a three-row offset: row 1 sits at -160, row 2 at -200.
    font->SetPosition(0.0f, Snap(-kRowSpacing * Float(row + 3)));
    font->UpdateTransform();
    // A highlighted entry is white; other rows alternate, with odd rows dark and even rows brown.
    if (entry.mHighlight)
        font->SetColor(Color{1.0f, 1.0f, 1.0f, 1.0f});
    else if (row % 2 == 1)
        font->SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
    else
        font->SetColor(Color{0.28f, 0.11f, 0.06f, 0.8f});
}

void OnlineScoresFontHandler::Update(Float scroll)
{
    if (mHighscores->IsBusy())
        return;
    // The first idle Update after Refresh drops the loading row and sets mJustRefreshed for that
    // call only; later calls clear it.
    if (mRefreshPending != 0) {
        mRefreshPending = 0;
        mJustRefreshed = 1;
        ReleaseAll();
    } else {
        mJustRefreshed = 0;
    }
    const UInt32 entries = UInt32(mHighscores->GetEntries().GetCount());
    if (entries == 0 || scroll == mLastScroll)
        return;
    // Scroll 240 gives (240 - 340) / 40 = -2.5, so first is 1; scroll 500 gives 4, so first is 4.
    // The threshold keeps first at least 1, so a negative quotient is never cast to unsigned and
    // ShowRow never reads entry -1.
    const Float quotient = (scroll - kTopScroll - 100.0f) / kRowSpacing;
    const UInt32 first = quotient >= 2.0f ? UInt32(quotient) : 1;
    const UInt32 last = first + WindowRows - 1;
    // Rows whose shown rank lies outside first..last go back to the pool before new rows are
    // obtained.
    for (UInt32 i = 0; i < GetCount(); ++i) {
        OnlineScoresFont* row = GetEntry(i);
        if (IsEntryUsed(i) && (row->GetRankShown() < first || row->GetRankShown() > last))
            Release(row);
    }
    for (UInt32 r = first; r <= last; ++r) {
        Bool shown = false;
        for (UInt32 i = 0; i < GetCount() && !shown; ++i)
            shown = IsEntryUsed(i) && GetEntry(i)->GetRankShown() == r;
        // The r - 1 < entries test stops the window at the end of the list.
        if (!shown && r - 1 < entries)
            ShowRow(r);
    }
    // Stored only after a full pass; the early returns above leave the previous value.
    mLastScroll = scroll;
}

Bool OnlineScoresFontHandler::IsEmpty() const
{
    return mRefreshPending == 0 && mHighscores->GetEntries().GetCount() == 0;
}

Float OnlineScoresFontHandler::GetMaxScroll() const
{
    const Float entries = Float(mHighscores->GetEntries().GetCount());
    // 20 entries give 40 * 18 = 720; 5 entries give 120, which is raised to 240.
    return std::max(kTopScroll, Snap(kRowSpacing * (entries - 2.0f)));
}

Float OnlineScoresFontHandler::GetHighlightScroll() const
{
    const Array<HalvexHighscores::Entry>& entries = mHighscores->GetEntries();
    for (SInt32 i = 0; i < entries.GetCount(); ++i) {
        // The first highlighted entry at index 10 gives 40 * 14 = 560; with no highlight the top
        // scroll is returned.
        if (entries[i].mHighlight)
            return std::max(kTopScroll, Snap(kRowSpacing * Float(i + 4)));
    }
    return kTopScroll;
}

} // namespace App
} // namespace Vorn
