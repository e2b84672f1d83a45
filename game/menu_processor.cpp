/*
 * Runs the main menu one state at a time: the start face with its mode buttons, the profile face
 * with three slots, the credits and the local and online score lists, the free-play level chooser
 * and the new-profile sign. OnInit binds every graph node the menu drives and fails when any does
 * not resolve; EnterMenu sets the menu up each time play returns to it. OnStep reads the pointer
 * and keys once, lets an open popup take the whole step, and hands the rest to the step method of
 * the current state. A face changes through the sign timeline: SetMenuState plays the sign out and
 * marks its content pending, and the content is switched once that timeline stops.
 */
#include "game/menu_processor.h"

#include <cmath>

#include "foundation/attributes.h"
#include "foundation/configuration.h"
#include "foundation/enums.h"
#include "foundation/math.h"
#include "foundation/text.h"
#include "game/app_context.h"
#include "game/game_state.h"
#include "game/graph_position_object.h"
#include "game/helpers.h"
#include "game/level_select_overlay.h"
#include "game/local_highscores.h"
#include "game/menu_text.h"
#include "game/online_scores_font.h"
#include "game/play/particles.h"
#include "game/player_data.h"
#include "game/popup.h"
#include "game/scores_font.h"
#include "game/sound_container.h"
#include "graph/display_text.h"
#include "graph/input/button.h"
#include "graph/input/button_event.h"
#include "graph/namespace.h"
#include "graph/node.h"
#include "graph/parameters.h"
#include "graph/root.h"
#include "graph/switch.h"
#include "graph/text.h"
#include "graph/time/timeline.h"
#include "graph/transform/scalable.h"
#include "graph/transform/transform.h"
#include "graph/view/camera.h"
#include "logic/device_handler.h"
#include "logic/processor.h"
#include "logic/state.h"
#include "resource/collection.h"

namespace Vorn {
namespace App {

namespace {

constexpr UInt32 kComputerFamily = UInt32(Enums::DeviceClass::COMPUTER);
constexpr UInt32 kDesktopFamily = UInt32(Enums::DeviceModel::DESKTOP);
constexpr UInt32 kOsxFamily = UInt32(Enums::OperatingSystem::OSX);
// The raw key that OnStep reads as escape.
constexpr UInt32 kEscapeKey = 1;
// Carriage return and backspace as they arrive among the typed characters.
constexpr UInt32 kEnterCharacter = 13;
constexpr UInt32 kBackspaceCharacter = 8;

// Sounds of the menu.
constexpr UInt32 kTitleMusic = 1;
// Entries of the sound container; the sign and bounce cues go through PlayCue, the clicks and the
// cheer through Play.
constexpr UInt32 kClickSound = 9;
constexpr UInt32 kSignSound = 43;
constexpr UInt32 kBounceSound = 54;
constexpr UInt32 kBounce2Sound = 55;
constexpr UInt32 kExcellentSound = 60;

// Given to the system-font parameters when a text falls back to the system font.
const Color kMenuTextColor = {0.4f, 0.16f, 0.08f, 1.0f};

// The scroll lists' drag area, relative to the sign's position.
constexpr Float kListLeft = -273.0f;
// With the sign at -470 the drag area spans y from -470 + 217 = -253 to -470 + 728 = 258.
constexpr Float kListRight = 562.0f;
constexpr Float kListBottom = 217.0f;
constexpr Float kListTop = 728.0f;
// The scroll position at the top of either score list, and the least that either list may scroll
// to.
constexpr Float kListTopPosition = 240.0f;
constexpr Float kCreditsStart = 100.0f;
// Credits loop: beyond 2840 they start again at -240, below -240 they jump to 2840.
constexpr Float kCreditsWrapHigh = 2840.0f;
constexpr Float kCreditsWrapLow = -240.0f;
constexpr Float kCreditsSpeed = 30.0f;
// Off the OSX family a wheel step moves 32 units, at most 192 a step: 3 steps give 96, 10 steps
// are held to 192.
constexpr Float kWheelStep = 32.0f;
constexpr Float kWheelLimit = 192.0f;
// Below this speed a flick ends and the list rests on a whole pixel of its picture.
constexpr Float kRestingSpeed = 0.5f;
// Background particles a second on the start face: at 60 steps a second each step adds half a
// particle to the phase.
constexpr Float kBackgroundRate = 30.0f;
// kFirstParticleImage and the image after it are the two that background particles draw from.
constexpr SInt32 kParticleDepthOrder = 105210;
constexpr SInt32 kFirstParticleImage = 35;

// Main-menu places snap to the display's grid; places inside the scroll lists use SnapInList.
Float Snap(Float value)
{
    return AlignToPixelGrid(value, 0.0f);
}

// The scroll lists are drawn into their own picture: their places snap to its grid.
Float SnapInList(Float value)
{
    return AlignToPixelGrid(value, 0.0f, kListTexturePixel);
}

// Each helper down to CurrentTime does nothing, or returns 0, when its reference did not resolve.
void Show(const Logic::GraphINode& reference, Bool shown)
{
    if (Graph::INode* node = reference.GetNode())
        node->SetActiveAndVisible(shown);
}

void Select(const Logic::GraphNodeT<Graph::ISwitch>& reference, SInt32 child)
{
    if (Graph::ISwitch* node = reference.Get())
        node->SetIndex(child);
}

void SetX(const Logic::GraphNodeT<Graph::ITransform>& reference, Float x)
{
    if (Graph::ITransform* node = reference.Get())
        node->SetPositionX(x);
}

void SetY(const Logic::GraphNodeT<Graph::ITransform>& reference, Float y)
{
    if (Graph::ITransform* node = reference.Get())
        node->SetPositionY(y);
}

Float GetY(const Logic::GraphNodeT<Graph::ITransform>& reference)
{
    const Graph::ITransform* node = reference.Get();
    // Entry 13 of the matrix is its y translation.
    return node != nullptr ? node->GetTransform()[13] : 0.0f;
}

// Set start, set end, rewind, start.
void Run(const Logic::GraphNodeT<Graph::ITimeline>& reference, Real start, Real end)
{
    // Rewinding after the times are set puts the timeline at the new start before it plays; Run
    // with 20 and 22 plays the sign out.
    Graph::ITimeline* timeline = reference.Get();
    if (timeline == nullptr)
        return;
    timeline->SetStartTime(start);
    timeline->SetEndTime(end);
    timeline->Rewind();
    timeline->Start();
}

// Start time set and rewound, not started.
void Park(const Logic::GraphNodeT<Graph::ITimeline>& reference, Real start)
{
    if (Graph::ITimeline* timeline = reference.Get()) {
        timeline->SetStartTime(start);
        timeline->Rewind();
    }
}

void SetTimeScale(const Logic::GraphNodeT<Graph::ITimeline>& reference, Real scale)
{
    if (Graph::ITimeline* timeline = reference.Get())
        timeline->SetTimeScale(scale);
}

Bool IsRunning(const Logic::GraphNodeT<Graph::ITimeline>& reference)
{
    return reference.Get() != nullptr && reference.Get()->IsRunning();
}

Double CurrentTime(const Logic::GraphNodeT<Graph::ITimeline>& reference)
{
    return reference.Get() != nullptr ? reference.Get()->GetCurrentTime() : 0.0;
}

// A click is a release inside the button in this step.
template <typename Events>
Bool Clicked(const Events& button)
{
    return button.GetEvent() != nullptr && button.GetEvent()->WasReleasedInside();
}

Bool StartsCharacter(UInt8 byte)
{
    // Bytes 0x80 to 0xBF are UTF-8 continuation bytes; every other byte begins a character.
    return byte < 0x80 || byte >= 0xC0;
}

// Byte length of the last UTF-8 character of the text (0 for an empty text).
SInt32 LastCharacterLength(const String& text)
{
    const char* bytes = text.GetText();
    SInt32 i = text.GetLength();
    // Walks back to the byte that begins the last character: a text ending in a two-byte character
    // gives 2, and a text of only continuation bytes gives its whole length.
    while (i > 0) {
        --i;
        if (StartsCharacter(UInt8(bytes[i])))
            break;
    }
    return text.GetLength() - i;
}

UInt32 CountCharacters(const String& text)
{
    UInt32 count = 0;
    for (SInt32 i = 0; i < text.GetLength(); ++i) {
        if (StartsCharacter(UInt8(text.GetText()[i])))
            ++count;
    }
    return count;
}

String FormatUnsigned(UInt32 value)
{
    char buffer[16];
    Util::PrintToBuffer(buffer, sizeof(buffer), "%u", unsigned(value));
    return String(buffer);
}

// A draw from 0 to n - 1: the upper half of the 64-bit product.
UInt32 Draw(Util::TT800& rng, UInt32 n)
{
    // The 32-bit draw scaled by n without a modulo: a draw of 0x80000000 with n = 3 gives 1.
    return UInt32((UInt64(rng.Rand()) * n) >> 32);
}

} // namespace

// Takes the shared services from the context; the menu starts on the start face, and the delete
// slot and new-profile slot start unchosen at -1.
MenuProcessor::MenuProcessor(Logic::IFactory* factory, AppContext* context, LevelSelectOverlay* levelChooser)
    : Logic::BaseChildProcessor(factory),
      mMenuState(kStartFace),
      mGameState(context->GetGameState()),
      mSoundContainer(context->GetSoundContainer()),
      mParticleContainer(context->GetParticleContainer()),
      mScoresFontContainer(context->GetScoresFontContainer()),
      mHighscores(context->GetHighscores()),
      mOnlineScoresFontHandler(context->GetOnlineScoresFontHandler()),
      mLevelSelectOverlay(levelChooser),
      mPopup(context->GetPopup()),
      mContext(context),
      mState(nullptr),
      mDeleteSlot(-1),
      mSaveRefusedShown(false),
      mSignContentPending(false),
      mAnimalJumpStarted(false),
      mProfilesChanged(false),
      mNewPlayerSlot(-1),
      mLayoutWidth(0.0f),
      mLayoutHeight(0.0f),
      mSignY(0.0f),
      mPointerIndex(0),
      mUseBitmapFontOnly(false),
      mSoundOffShown(false),
      mIsComputer(false)
{
    ResetStepState();
}

MenuProcessor::~MenuProcessor()
{
}

void MenuProcessor::ResetStepState()
{
    mCursorVisible = false;
    mCursorTimer = 0.0f;
    mScoreServiceState = 0;
    mDragging = false;
    mDragMoved = false;
    mDragPosition = Math::Vector<Float>(0.0f, 0.0f, 0.0f, 1.0f);
    mScrollVelocity = 0.0f;
    mDragTime = 0.0f;
    // The local list's scroll limit until FillLocalHighscores first reports one.
    mLocalListBottom = 480;
    mFullscreenStamp = 0;
    mBackgroundPhase = 0.0f;
    mToggleListRequest = false;
}

void MenuProcessor::Bind(Graph::IRoot* root, Logic::GraphINode& reference, const char* path)
{
    // Every reference is registered with the processor, so OnInit can check them all at once.
    mProcessor->AddGraphNode(reference.GetReference(root, String(path)));
}

Bool MenuProcessor::OnInit(Logic::IState* state)
{
    mState = state;
    Graph::IRoot* root = state->GetGraphRoot();
    IConfiguration* configuration = state->GetConfiguration();
    const Bool isComputer = configuration != nullptr && configuration->IsDeviceClass(kComputerFamily);

    Bind(root, mCamera, "/camera");
    // The camera is bound twice: as the camera that unprojects the pointer and as the transform
    // that gives its depth.
    Bind(root, mCameraTransform, "/camera");
    Bind(root, mMainMenu, "/stage_start/mainmenu");

    // Pieces placed from other screens' templates stand on whole pixels too.
    if (mMainMenu.GetNode() != nullptr)
        SnapTransformsToPixelGrid(mMainMenu.GetNode(), GetUnitsPerPixel());
    // Only namespaces at these paths are snapped; the reference FindNode returns is given back
    // either way.
    for (const char* path : {"/stage_map/basemap", "/overlaymap", "/popup", "/stage_start/newplayer"}) {
        if (Graph::INode* node = root->FindNode(String(path))) {
            if (dynamic_cast<Graph::INamespace*>(node) != nullptr)
                SnapTransformsToPixelGrid(node, GetUnitsPerPixel());
            node->RemoveReference();
        }
    }

    // A sign texture of another kind means there are no system-font textures at all.
    if (Graph::INode* node = root->FindNode(String("/systemfont_textures/tex_sign_long"))) {
        mUseBitmapFontOnly = dynamic_cast<Graph::IText*>(node) == nullptr;
        node->RemoveReference();
    }
    // With bitmap fonts only, the system-font textures stay unbound and SetText never falls back
    // to the system font.
    if (!mUseBitmapFontOnly) {
        Bind(root, mSignLongTexture, "/systemfont_textures/tex_sign_long");
        Bind(root, mProfileTexture1, "/systemfont_textures/tex_profile1");
        Bind(root, mProfileTexture2, "/systemfont_textures/tex_profile2");
        Bind(root, mProfileTexture3, "/systemfont_textures/tex_profile3");
        Bind(root, mNewProfileTexture, "/systemfont_textures/tex_newprofile");
    }

    // One path may be bound into several references of different node types, such as a button's
    // events and its transform.
    const struct
    {
        const char* mPath;
        Logic::GraphINode* mReference;
    } bindings[] = {
        {"/stage_start/mainmenu/bottom_text", &mBottomText},
        {"/stage_start/mainmenu/bottom_copyright", &mBottomCopyright},
        {"/stage_start/mainmenu/bottom_copyright", &mCopyrightButton},
        {"/stage_start/mainmenu/bottom_vorn", &mBottomEngineLogo},
        {"/stage_start/mainmenu/bottom_vorn", &mEngineLogoButton},
        {"/stage_start/mainmenu/base_timeline", &mBaseTimeline},
        {"/stage_start/mainmenu/mm_logo", &mLogo},
        {"/stage_start/mainmenu/mm_sign", &mSign},
        {"/stage_start/mainmenu/mm_catapult", &mCatapult},
        {"/stage_start/mainmenu/mm_bg_scale", &mBackgroundScale},
        {"/stage_start/mainmenu/mm_animal", &mAnimalSwitch},
        {"/stage_start/mainmenu/mm_animal_timeline", &mAnimalTimeline},
        {"/stage_start/mainmenu/mm_sign_timeline", &mSignTimeline},
        {"/stage_start/mainmenu/mm_sign_switch", &mSignSwitch},
        {"/stage_start/mainmenu/mm_sign_profile/mm_slot1", &mSlotSwitch1},
        {"/stage_start/mainmenu/mm_sign_profile/mm_slot2", &mSlotSwitch2},
        {"/stage_start/mainmenu/mm_sign_profile/mm_slot3", &mSlotSwitch3},
        {"/stage_start/mainmenu/mm_sign_profile/button_back", &mProfileBackButton},
        {"/stage_start/mainmenu/mm_sign_start/button_quest", &mQuestButton},
        {"/stage_start/mainmenu/mm_sign_start/button_zen", &mZenButton},
        {"/stage_start/mainmenu/mm_sign_start/button_freeplay", &mFreeplayButton},
        {"/stage_start/mainmenu/mm_sign_start/button_profile", &mProfileButton},
        {"/stage_start/mainmenu/mm_sign_start/titlename", &mTitleName},
        {"/stage_start/mainmenu/mm_sign_start/titlename_systemfont", &mTitleNameSystemFont},
        {"/stage_start/mainmenu/mm_sign_start/titlename", &mTitleNameTransform},
        {"/stage_start/mainmenu/mm_sign_start/mm_music_switch", &mMusicSwitch},
        {"/stage_start/mainmenu/mm_sign_start/button_audio", &mAudioButton},
        {"/stage_start/mainmenu/mm_sign_profile/used1/name", &mSlotName1},
        {"/stage_start/mainmenu/mm_sign_profile/used2/name", &mSlotName2},
        {"/stage_start/mainmenu/mm_sign_profile/used3/name", &mSlotName3},
        {"/stage_start/mainmenu/mm_sign_profile/used1/stage", &mSlotStage1},
        {"/stage_start/mainmenu/mm_sign_profile/used2/stage", &mSlotStage2},
        {"/stage_start/mainmenu/mm_sign_profile/used3/stage", &mSlotStage3},
        {"/stage_start/mainmenu/mm_sign_profile/used1/systemfont", &mSlotNameSystemFont1},
        {"/stage_start/mainmenu/mm_sign_profile/used2/systemfont", &mSlotNameSystemFont2},
        {"/stage_start/mainmenu/mm_sign_profile/used3/systemfont", &mSlotNameSystemFont3},
        {"/stage_start/newplayer/systemfont", &mNewPlayerSystemFont},
        {"/stage_start/mainmenu/mm_sign_profile/used1/gamecenter_sign", &mSlotGameCenterSign1},
        {"/stage_start/mainmenu/mm_sign_profile/used2/gamecenter_sign", &mSlotGameCenterSign2},
        {"/stage_start/mainmenu/mm_sign_profile/used3/gamecenter_sign", &mSlotGameCenterSign3},
        {"/stage_start/mainmenu/mm_sign_profile/profile_headline", &mProfileHeadline},
        {"/stage_start/mainmenu/mm_sign_profile/profile_headline_systemfont", &mProfileHeadlineSystemFont},
        {"/stage_start/mainmenu/mm_sign_profile/empty1/button_new_paper", &mNewButton1},
        {"/stage_start/mainmenu/mm_sign_profile/used1/button_load_paper", &mLoadButton1},
        {"/stage_start/mainmenu/mm_sign_profile/used1/button_delete", &mDeleteButton1},
        {"/stage_start/mainmenu/mm_sign_profile/empty2/button_new_paper", &mNewButton2},
        {"/stage_start/mainmenu/mm_sign_profile/used2/button_load_paper", &mLoadButton2},
        {"/stage_start/mainmenu/mm_sign_profile/used2/button_delete", &mDeleteButton2},
        {"/stage_start/mainmenu/mm_sign_profile/empty3/button_new_paper", &mNewButton3},
        {"/stage_start/mainmenu/mm_sign_profile/used3/button_load_paper", &mLoadButton3},
        {"/stage_start/mainmenu/mm_sign_profile/used3/button_delete", &mDeleteButton3},
        {"/stage_start/newplayer", &mNewPlayer},
        {"/stage_start/newplayer/timeline", &mNewPlayerTimeline},
        {"/stage_start/newplayer/name_sign", &mNameSign},
        {"/stage_start/newplayer/button_ok", &mNewPlayerOkButton},
        {"/stage_start/newplayer/button_gamecenter", &mNewPlayerGameCenterButton},
        {"/stage_start/newplayer/new_playername_text", &mNewPlayerNameText},
        {"/stage_start/newplayer/gamecenter", &mNewPlayerGameCenter},
        {"/stage_start/newplayer/button_gamecenter", &mNewPlayerGameCenterEvent},
        {"/fbo_scrolllist", &mScrollListRoot},
        {"/fbo_scrolllist/scrolllists", &mScrollLists},
        {"/fbo_scrolllist/scrolllists/scrolllists_switch", &mScrollListSwitch},
        {"/fbo_scrolllist/scrolllists/position", &mScrollListPosition},
        {"/fbo_scrolllist/scrolllists/onlinehighscore/onlinehighscore_header_switch", &mOnlineHeaderSwitch},
        {"/stage_start/mainmenu/mm_sign_start/button_highscores", &mHighscoresButton},
        {"/stage_start/mainmenu/mm_sign_scrolllist/button_toggle_localglobal", &mToggleLocalGlobalButton},
        {"/stage_start/mainmenu/mm_sign_start/button_highscores", &mHighscoresTransform},
        {"/stage_start/mainmenu/mm_sign_start/button_credits", &mCreditsButton},
        {"/stage_start/mainmenu/mm_sign_start/button_quitgame", &mQuitButton},
        {"/stage_start/mainmenu/mm_sign_scrolllist/button_back", &mScrollListBackButton},
        {"/fbo_scrolllist/scrolllists/highscore/gamecenter", &mGameCenterSwitch},
        {"/stage_start/mainmenu/mm_sign_start/button_credits", &mCreditsTransform},
        {"/stage_start/mainmenu/mm_sign_start/button_quitgame", &mQuitTransform},
        {"/stage_start/mainmenu/mm_sign_start/gamecenter_status", &mGameCenterStatus},
        {"/stage_start/mainmenu/mm_sign_start/gamecenter_status_text1", &mGameCenterText1},
        {"/stage_start/mainmenu/mm_sign_start/gamecenter_status_text2", &mGameCenterText2},
        {"/stage_start/mainmenu/mm_sign_start/gamecenter_status_button", &mGameCenterStatusButton},
        {"/stage_start/mainmenu/mm_sign_start/welkanto_logo", &mBrandLogo},
        {"/stage_start/mainmenu/mm_sign_start/welkanto_logo_button", &mBrandLogoButton},
        {"/stage_start/mainmenu/button_toggle_fullscreen", &mFullscreenButton},
        {"/stage_start/mainmenu/button_toggle_fullscreen", &mFullscreenTransform},
        {"/stage_start/mainmenu/mm_toggle_fullscreen_switch", &mFullscreenSwitch},
    };
    for (const auto& binding : bindings)
        Bind(root, *binding.mReference, binding.mPath);
    // Any path that did not resolve fails the whole init before any menu state is set.
    if (!mProcessor->AreGraphNodesValid())
        return false;

    // The list rows snap to the picture's grid of one unit per pixel, not the display's.
    SnapTransformsToPixelGrid(mScrollLists.GetNode(), kListTexturePixel);

    mSignContentPending = false;
    mAnimalJumpStarted = false;
    mProfilesChanged = false;
    ResetStepState();
    mNewPlayerSlot = -1;
    mNewPlayerName = String();
    mNewPlayerInput = String();
    // Zero sizes make UpdateLayout lay out, as it returns at once for a view size it has already
    // laid out.
    mLayoutWidth = 0.0f;
    mLayoutHeight = 0.0f;
    UpdateLayout();
    // Set before ShowDeviceParts, which places the buttons by it.
    mIsComputer = isComputer;
    ShowDeviceParts(configuration);
    mWelcomeText = GetText("texts:menu_welcome");
    mChooseProfileText = GetText("texts:menu_choose_profile");
    ShowWelcomeText();
    return true;
}

void MenuProcessor::ShowDeviceParts(IConfiguration* configuration)
{
    // Forced, so the music switch matches the setting even when the setting did not change.
    UpdateSoundSwitch(true);
    // Child 1 of the online header is the one that StepScrollList treats as the opt-out header.
    if (mIsComputer)
        Select(mOnlineHeaderSwitch, 1);
    Show(mBrandLogo, false);
    if (mIsComputer) {
        // On a computer three buttons stand 250 apart and the quit and fullscreen buttons show;
        // otherwise two stand 160 either side of the middle.
        SetX(mHighscoresTransform, Snap(-250.0f));
        SetX(mCreditsTransform, Snap(0.0f));
        SetX(mQuitTransform, Snap(250.0f));
        Show(mQuitButton, true);
        // Child 0 of the switch shows while in full screen, child 1 in a window.
        Select(mFullscreenSwitch, configuration->GetFullScreen() ? 0 : 1);
    } else {
        SetX(mHighscoresTransform, Snap(-160.0f));
        SetX(mCreditsTransform, Snap(160.0f));
        Show(mQuitButton, false);
        Show(mFullscreenTransform, false);
    }
}

Bool MenuProcessor::OnDeInit(Logic::IState*)
{
    return true;
}

// An unknown id, or a missing state or collection, gives an empty text rather than a failure.
String MenuProcessor::GetText(const char* id) const
{
    Resource::ICollection* collection = mState != nullptr ? mState->GetResourceCollection() : nullptr;
    const char* text = collection != nullptr ? collection->GetText(String(id)) : nullptr;
    return String(text != nullptr ? text : "");
}

String MenuProcessor::GetCurrentPlayerName() const
{
    const PlayerData* player = mGameState->GetPlayer(mGameState->GetCurrentPlayerIndex());
    return player != nullptr ? player->GetName() : String();
}

// Faces, texts and profiles.

Bool MenuProcessor::IsTextInFont(const String& text, const Graph::IDisplayText* font)
{
    // True only when every character above the space in the text has a glyph in the font: a null
    // font gives false, an empty text true.
    if (font == nullptr)
        return false;
    // The character being gathered; continuation bytes past the buffer are dropped.
    char character[16];
    SInt32 length = 0;
    // Asks the font about the character gathered so far and starts the next; nothing gathered
    // counts as found.
    auto finish = [&]() {
        if (length == 0)
            return true;
        character[length] = '\0';
        length = 0;
        return font->HasGlyph(character);
    };
    const char* bytes = text.GetText();
    for (SInt32 i = 0; i < text.GetLength(); ++i) {
        const UInt8 byte = UInt8(bytes[i]);
        if (StartsCharacter(byte)) {
            if (!finish())
                return false;
            // Spaces and control bytes are never asked.
            if (byte > 0x20)
                character[length++] = char(byte);
        } else if (length > 0 && length < SInt32(sizeof(character)) - 2) {
            character[length++] = char(byte);
        }
    }
    return finish();
}

void MenuProcessor::SetText(DisplayText& displayText, Namespace& systemFont, Text& texture, const String& text)
{
    Graph::IDisplayText* display = displayText.Get();
    if (display == nullptr)
        return;
    // The bitmap text is used when it can draw every character or when there is no system font;
    // otherwise the system-font namespace shows and its texture carries the text.
    if (mUseBitmapFontOnly || IsTextInFont(text, display)) {
        Show(displayText, true);
        Show(systemFont, false);
        display->SetText(text);
        return;
    }
    Show(displayText, false);
    Show(systemFont, true);
    Graph::INamespace* nameSpace = systemFont.Get();
    // The texture's text and the colour are set only when the namespace holds a parameters node.
    Graph::INode* found = nameSpace != nullptr ? nameSpace->FindNode(String("parameters")) : nullptr;
    auto* parameters = dynamic_cast<Graph::IParameters*>(found);
    if (parameters != nullptr) {
        if (texture.Get() != nullptr)
            texture.Get()->SetText(text);
        parameters->SetColor(1, kMenuTextColor);
    }
    // FindNode's reference is given back even when the node is not a parameters node.
    if (found != nullptr)
        found->RemoveReference();
}

void MenuProcessor::ShowWelcomeText()
{
    // The welcome text followed by the current profile's name, or by nothing when no profile is
    // current.
    SetText(mTitleName, mTitleNameSystemFont, mSignLongTexture, mWelcomeText + GetCurrentPlayerName());
}

void MenuProcessor::SetMenuState(SInt32 state)
{
    // The level chooser has no sign content, so it is never marked pending and the sign stays
    // away.
    mSignContentPending = state != kLevelChooser;
    mMenuState = state;
    // Plays the sign out from 20 to 22; OnStep sets the new content once this timeline stops and
    // brings the sign back.
    Run(mSignTimeline, 20.0f, 22.0f);
    // Background particles are dropped on every change of face.
    if (mParticleContainer != nullptr)
        mParticleContainer->ReleaseAll();
}

void MenuProcessor::ShowSignContent()
{
    mSignContentPending = false;
    // Every face first hides the scroll-list picture; showList turns it back on for the three
    // lists, with sign child 2.
    Select(mScrollListSwitch, 0);
    if (mScrollListRoot.GetNode() != nullptr)
        mScrollListRoot.GetNode()->SetActive(false);
    const auto showList = [&](SInt32 child) {
        if (mScrollListRoot.GetNode() != nullptr)
            mScrollListRoot.GetNode()->SetActive(true);
        Select(mScrollListSwitch, child);
        Select(mSignSwitch, 2);
    };
    switch (mMenuState) {
    case kStartFace:
        ShowWelcomeText();
        Select(mSignSwitch, 1);
        break;
    case kProfileFace:
        SetText(mProfileHeadline, mProfileHeadlineSystemFont, mSignLongTexture,
                GetCurrentPlayerName() + mChooseProfileText);
        Select(mSignSwitch, 0);
        break;
    case kCredits:
        showList(1);
        // Credits start at 100 and hide the local/online toggle; the local list starts at its top.
        SetY(mScrollListPosition, SnapInList(kCreditsStart));
        Show(mToggleLocalGlobalButton, false);
        break;
    case kLocalScores:
        showList(2);
        SetY(mScrollListPosition, SnapInList(kListTopPosition));
        break;
    case kOnlineScores:
        // The online list's position is left as it is; StepScrollList takes it from the online
        // rows' handler.
        showList(3);
        break;
    default:
        break;
    }
}

void MenuProcessor::UpdateProfileSlots()
{
    // The nodes of the three slots, indexed by profile slot.
    Switch* switches[] = {&mSlotSwitch1, &mSlotSwitch2, &mSlotSwitch3};
    DisplayText* names[] = {&mSlotName1, &mSlotName2, &mSlotName3};
    Namespace* systemFonts[] = {&mSlotNameSystemFont1, &mSlotNameSystemFont2, &mSlotNameSystemFont3};
    Text* textures[] = {&mProfileTexture1, &mProfileTexture2, &mProfileTexture3};
    Transform* signs[] = {&mSlotGameCenterSign1, &mSlotGameCenterSign2, &mSlotGameCenterSign3};
    Text* stages[] = {&mSlotStage1, &mSlotStage2, &mSlotStage3};
    const String stageCaption = GetText("texts:stage");
    for (UInt32 i = 0; i < 3; ++i) {
        const PlayerData* player = mGameState->GetPlayer(i);
        if (player == nullptr)
            continue;
        // Child 1 of each slot switch shows the used profile, child 0 the empty paper with its new
        // button.
        Select(*switches[i], player->IsUsed() ? 1 : 0);
        SetText(*names[i], *systemFonts[i], *textures[i], BreakLines(player->GetName()));
        // The score-service sign shows on a profile that holds a player id.
        Show(*signs[i], !player->GetPlayerId().IsEmpty());
        if (stages[i]->Get() != nullptr)
            stages[i]->Get()->SetText(stageCaption + FormatUnsigned(player->GetFrontier()));
    }
    mProfilesChanged = false;
}

Bool MenuProcessor::DeleteProfile(SInt32 slot)
{
    // Only slots 0 to 2 are deleted; any other slot returns false with no sound.
    if (slot < 0 || slot > 2)
        return false;
    const Bool exists = UInt32(slot) < GameState::NumberOfPlayers;
    if (exists)
        mGameState->DeletePlayer(UInt32(slot));
    mSoundContainer->Play(kClickSound);
    // When the slot is still reported current after the delete, the new-profile sign opens for
    // that slot in place of a slot refresh.
    if (exists && mGameState->IsCurrentPlayer(UInt32(slot))) {
        OpenNewPlayer(slot);
        return true;
    }
    mProfilesChanged = true;
    return true;
}

void MenuProcessor::OpenNewPlayer(SInt32 slot)
{
    // The profile will be made in this slot; -1 lets CreatePlayer take the first free one.
    mNewPlayerSlot = slot;
    mNewPlayerName = String();
    mNewPlayerInput = String();
    if (mNewPlayerNameText.Get() != nullptr)
        mNewPlayerNameText.Get()->SetText(mNewPlayerName);
    ShowNewPlayerSign();
    // The sign plays out and the base moves from 0 to 0.25 to make way for the new-profile sign.
    Run(mSignTimeline, 20.0f, 22.0f);
    Run(mBaseTimeline, 0.0f, 0.25f);
}

void MenuProcessor::ShowNewPlayerSign()
{
    mMenuState = kNewPlayer;
    Show(mNewPlayer, true);
    // Computer and touch layouts use different spans of the new-profile timeline.
    if (mIsComputer)
        Run(mNewPlayerTimeline, 10.0f, 10.7f);
    else
        Run(mNewPlayerTimeline, 0.0f, 0.5f);
    UpdateNewPlayerGameCenter();
}

Bool MenuProcessor::UpdateNewPlayerGameCenter()
{
    Logic::IDeviceHandler* devices = mState != nullptr ? mState->GetDeviceHandler() : nullptr;
    String id;
    // Offered only with the service in state 2 and a player id that no profile holds; the name
    // sign then moves to -240 to make room.
    const Bool offered = devices != nullptr && mGameState->GetScoreServiceState() == 2 &&
                         devices->GetScoreServicePlayerId(id) && !mGameState->IsPlayerIdTaken(id);
    Show(mNewPlayerGameCenter, offered);
    SetY(mNameSign, offered ? -240.0f : 0.0f);
    return offered;
}

void MenuProcessor::ShowDeleteProfilePopup(SInt32 slot)
{
    // Kept for the popup's answer, which OnStep hands to DeleteProfile.
    mDeleteSlot = slot;
    const PlayerData* player = mGameState->GetPlayer(UInt32(slot));
    const String message = GetText("texts:delete_profile1") + (player != nullptr ? player->GetName() : String()) +
                           "\n" + GetText("texts:delete_profile2");
    if (mPopup != nullptr)
        mPopup->ShowTwoButtons(String("deletePlayerSlot"), message, GetText("texts:delete_profile_yes"),
                               GetText("texts:delete_profile_no"));
}

void MenuProcessor::ShowSaveRefusedNotice()
{
    // Shown once a session: OnStep checks this flag before showing it.
    mSaveRefusedShown = true;
    mPopup->ShowOneButton(String("saveRefused"), GetText("texts:save_refused_text"),
                          GetText("texts:save_refused_reason"), GetText("texts:save_refused_ok"));
}

void MenuProcessor::ShowOnlineScoreOptIn()
{
    if (mPopup == nullptr)
        return;
    // This popup's texts are fixed strings, not resource texts.
    mPopup->ShowTwoButtons(String("onlineScore"), String("ENABLE GLOBAL HIGH SCORE LIST?"),
                           String("INTERNET CONNECTION REQUIRED. NO PERSONAL DATA WILL BE TRANSMITTED.\n"
                                  "YOU CAN CHANGE THIS SETTING IN THE HIGH SCORE LIST."),
                           String("YES"), String("NO"));
}

void MenuProcessor::UpdateSoundSwitch(Bool force)
{
    const Bool soundOff = mGameState->IsMuted();
    // Without force nothing happens while the shown setting matches; effects stop and music pauses
    // once, at the change to muted.
    if (soundOff == mSoundOffShown && !force)
        return;
    mSoundOffShown = soundOff;
    if (soundOff) {
        Select(mMusicSwitch, 0);
        mSoundContainer->StopEffects();
        mSoundContainer->PauseMusic();
    } else {
        Select(mMusicSwitch, 1);
    }
}

void MenuProcessor::FillLocalHighscores()
{
    Graph::IRoot* root = mState != nullptr ? mState->GetGraphRoot() : nullptr;
    // The list is filled only when the graph's root node is a namespace; mLocalListBottom takes
    // the scroll limit it reports.
    auto* nameSpace = root != nullptr ? dynamic_cast<Graph::INamespace*>(root->GetRootNode()) : nullptr;
    if (nameSpace == nullptr)
        return;
    App::FillLocalHighscores(nameSpace, *mGameState, mScoresFontContainer, mProfileHeadline.Get(), &mLocalListBottom);
}

// Layout, pointer and background.

void MenuProcessor::UpdateLayout()
{
    const Float w = mGameState->GetViewWidth();
    const Float h = mGameState->GetViewHeight();
    const Float e = mGameState->GetViewOffset();
    // Only a change of width or height lays out again; a change of the offset alone does not.
    if (w == mLayoutWidth && h == mLayoutHeight)
        return;
    mLayoutWidth = w;
    mLayoutHeight = h;
    // A nonzero offset stretches the background by the full height over ten sixteenths of the
    // width: with width 800, height 450 and offset 50, s is 500 * 16 / 8000 = 1.
    if (e != 0.0f) {
        SetY(mLogo, (e + h) * 0.5f - 120.0f);
        const Float s = w != 0.0f ? (h + e) * 16.0f / (w * 10.0f) : 1.0f;
        SetY(mCatapult, Snap(s * -274.0f));
        mSignY = Snap(-482.0f);
        SetY(mSign, mSignY);
        if (mBackgroundScale.Get() != nullptr)
            mBackgroundScale.Get()->SetScaleFactor(1.0f, s, 1.0f);
        SetY(mBottomText, Snap(14.0f - (h + e) * 0.5f));
    } else {
        SetY(mLogo, Snap(h * 0.5f - 120.0f));
        SetY(mCatapult, Snap(-264.0f));
        if (mBackgroundScale.Get() != nullptr)
            mBackgroundScale.Get()->SetScaleFactor(1.0f, 1.0f, 1.0f);
        mSignY = Snap(-470.0f);
        SetY(mSign, mSignY);
        SetY(mBottomText, Snap(14.0f - h * 0.5f));
    }
    SetX(mBottomCopyright, Snap(300.0f - w * 0.5f));
    SetX(mBottomEngineLogo, Snap(w * 0.5f - 150.0f));
    SetX(mFullscreenTransform, Snap(w * 0.5f - 26.0f));
    // The fullscreen button stands 26 from the right edge and from the top of the full height.
    SetY(mFullscreenTransform, Snap((h + e) * 0.5f - 26.0f));
}

void MenuProcessor::ReadPointer(Logic::IDeviceHandler* devices, Math::Vector<Float>& position, UInt32& kind)
{
    Float x = 0.0f;
    Float y = 0.0f;
    // With touches, the pointer follows the touch pressed in this step, or else the touch it
    // followed before; without touches, the mouse.
    const UInt32 touches = devices->GetNumberOfTouches();
    if (touches > 0) {
        for (UInt32 i = 0; i < touches; ++i) {
            if (devices->WasTouchPressed(i)) {
                mPointerIndex = i;
                break;
            }
        }
        devices->GetTouchPosition(mPointerIndex, x, y);
    } else {
        devices->GetMousePosition(x, y);
    }
    Math::Vector<float> point(x, y, 0.0f, 1.0f);
    if (mCamera.Get() != nullptr && mCameraTransform.Get() != nullptr) {
        // The depth is entry (2, 3) of the camera's matrix, negated; the screen point is
        // unprojected at that depth.
        const Float depth = -mCameraTransform.Get()->GetTransform().Get(2, 3);
        mCamera.Get()->UnprojectScreenPoint(point, x, y, depth);
    }
    position = Math::Vector<Float>(point.x, point.y, 0.0f, 1.0f);

    const Enums::MouseButton left = Enums::MouseButton::LEFT;
    const Enums::MouseButton right = Enums::MouseButton::RIGHT;
    const Bool touch = touches > 0;
    // A press wins over a release and a release over a move; a mouse move counts only while a
    // button is held.
    if (devices->WasMouseButtonPressed(left) || devices->WasMouseButtonPressed(right) ||
        (touch && devices->WasTouchPressed(mPointerIndex)))
        kind = kPointerDown;
    else if (devices->WasMouseButtonReleased(left) || devices->WasMouseButtonReleased(right) ||
             (touch && devices->WasTouchReleased(mPointerIndex)))
        kind = kPointerUp;
    else if (((devices->IsMouseButtonDown(left) || devices->IsMouseButtonDown(right)) && devices->HasMouseMoved()) ||
             (touch && devices->HasTouchMoved(mPointerIndex)))
        kind = kPointerMoved;
    else
        kind = kPointerNone;
}

void MenuProcessor::StartAnimalJump()
{
    // OnStep picks a new animal and plays its landing once this jump ends.
    mAnimalJumpStarted = true;
    Run(mAnimalTimeline, 20.0f, 20.2f);
}

void MenuProcessor::AnimateBackground()
{
    // Particles start around a point 160 to the right of the middle and 480 above the sign.
    const Float y0 = mSignY + 480.0f;
    const Enums::InterpolationType linear = Enums::InterpolationType::LINEAR;
    // One particle per whole unit of phase, the fraction carried to the next step; with the pool
    // empty the unit is spent all the same.
    for (; mBackgroundPhase > 1.0f; mBackgroundPhase -= 1.0f) {
        ParticleAnimator* particle = mParticleContainer != nullptr ? mParticleContainer->Obtain() : nullptr;
        if (particle == nullptr)
            continue;
        particle->SetDepthOrder(kParticleDepthOrder);
        particle->SetImage(kFirstParticleImage + SInt32(Draw(mRng, 2)));
        // Two draws in 0 to 1 choose the direction and a spread of 1 to 1.5 along it.
        const Float u1 = Float(mRng.Rand()) / 4294967295.0f;
        const Float u2 = Float(mRng.Rand()) / 4294967295.0f;
        const Float angle = 2.0f * Float(Math::Pi) * u1;
        const Float r = 1.0f + 0.5f * u2;
        const Float c = Math::Cos(angle) * r;
        const Float s = Math::Sin(angle) * r;

        ParticleTrack& position = particle->GetPositionTrack();
        // Time, then x and y distance along the drawn direction: over one second x grows from 10
        // to 140 and y from 5 to 65, times the spread.
        const Float keys[5][3] = {{0.0f, 10.0f, 5.0f},
                                  {0.25f, 40.0f, 20.0f},
                                  {0.5f, 70.0f, 35.0f},
                                  {0.75f, 100.0f, 50.0f},
                                  {1.0f, 140.0f, 65.0f}};
        for (const auto& key : keys)
            position.AppendKey(key[0], Math::Vector<float>(160.0f + key[1] * c, y0 + key[2] * s, 0.0f, 1.0f), linear);

        ParticleTrack& rotation = particle->GetRotationTrack();
        const Float firstSign = Draw(mRng, 2) == 0 ? -1.0f : 1.0f;
        const Float secondSign = Draw(mRng, 2) == 0 ? -1.0f : 1.0f;
        // The fourth component goes from a quarter to a half of a full turn's half, that is from
        // pi/2 to pi, each sign drawn on its own.
        rotation.AppendKey(0.0f, Math::Vector<float>(0.0f, 0.0f, 1.0f, firstSign * Float(Math::Pi) * 0.5f), linear);
        rotation.AppendKey(1.0f, Math::Vector<float>(0.0f, 0.0f, 1.0f, secondSign * Float(Math::Pi)), linear);

        ParticleTrack& color = particle->GetColorTrack();
        // Alpha fades in over the first fifth of the second and out over the last fifth.
        const Float fades[4][2] = {{0.0f, 0.0f}, {0.2f, 1.0f}, {0.8f, 1.0f}, {1.0f, 0.0f}};
        for (const auto& fade : fades)
            color.AppendKey(fade[0], Math::Vector<float>(1.0f, 1.0f, 1.0f, fade[1]), linear);

        // Every track ends at 1; only the position timeline is rescaled, by 0.8 to 1.0 over 0.7,
        // so between about 1.14 and 1.43.
        for (ParticleTrack* track : {&position, &rotation, &color, &particle->GetScaleTrack()})
            track->GetTimeline()->SetEndTime(1.0f);
        position.GetTimeline()->SetTimeScale((0.8f + 0.2f * (Float(mRng.Rand()) / 4294967296.0f)) / 0.7f);
        particle->Start();
    }
}

// The step.

void MenuProcessor::PlayCue(UInt32 entry)
{
    // OnStep calls this on each step of a timeline window such as 10.1 to 10.3, not once per
    // window.
    mSoundContainer->PlayIfIdle(entry, false);
}

void MenuProcessor::MirrorSoundSetting()
{
    UpdateSoundSwitch(false);
}

void MenuProcessor::EnterMenu()
{
    // Graphs of packages loaded since Init may have set the menu's nodes back to their own
    // values: the layout and the device's parts are made again.
    mLayoutWidth = 0.0f;
    mLayoutHeight = 0.0f;
    UpdateLayout();
    if (mState != nullptr && mState->GetConfiguration() != nullptr)
        ShowDeviceParts(mState->GetConfiguration());
    ShowWelcomeText();
    // With no profile the new-profile sign opens, with the start sign parked away at 22.
    const Bool anyProfile = !mGameState->HasNoPlayers();
    if (anyProfile) {
        if (mGameState->IsLevelChosen() && mGameState->GetLevel() != 0) {
            // Back from a free-play level: the chooser again, the sign stays away.
            mMenuState = kLevelChooser;
            // One of three animals, chosen at random, jumps from 7 to 10.6.
            Select(mAnimalSwitch, SInt32(Draw(mRng, 3)));
            Run(mAnimalTimeline, 7.0f, 10.6f);
            // The sign timeline runs at time scale 4 from here on.
            SetTimeScale(mSignTimeline, 4.0f);
            // Parked at 22, the end of the sign's way out, and the base at 0.25, so neither comes
            // in.
            Park(mSignTimeline, 22.0f);
            Park(mBaseTimeline, 0.25f);
            mLevelSelectOverlay->Open(true);
        } else {
            mMenuState = kStartFace;
            Select(mAnimalSwitch, SInt32(Draw(mRng, 3)));
            Run(mAnimalTimeline, 7.0f, 10.6f);
            mAnimalJumpStarted = false;
            Select(mSignSwitch, 1);
            SetTimeScale(mSignTimeline, 4.0f);
            // The start face: the sign comes in from 8 to 13 and the base rests at 0.
            Run(mSignTimeline, 8.0f, 13.0f);
            Park(mBaseTimeline, 0.0f);
        }
    } else {
        ShowNewPlayerSign();
        SetTimeScale(mSignTimeline, 4.0f);
        Park(mSignTimeline, 22.0f);
        Park(mBaseTimeline, 0.25f);
    }
    // The slots are redrawn in the next step.
    mProfilesChanged = true;
}

void MenuProcessor::OnStep(Logic::IState* state)
{
    mState = state;
    Logic::IDeviceHandler* devices = state->GetDeviceHandler();
    IConfiguration* configuration = state->GetConfiguration();
    const Float dt = Float(state->GetCurrentTickDuration());
    UpdateLayout();
    MirrorSoundSetting();

    Math::Vector<Float> pointer(0.0f, 0.0f, 0.0f, 1.0f);
    UInt32 pointerKind = kPointerNone;
    ReadPointer(devices, pointer, pointerKind);

    // Escape counts only while neither the sign nor the base is moving, so a face cannot change
    // mid-animation.
    const Bool escape = devices->IsRawKeyboardAvailable() && devices->WasRawKeyReleased(kEscapeKey) &&
                        !IsRunning(mSignTimeline) && !IsRunning(mBaseTimeline);

    // The title music fades when a run starts and plays again, unmuted, in any other state once it
    // has stopped.
    if (mMenuState == kStartGame)
        mSoundContainer->FadeOut(kTitleMusic);
    else if (!mGameState->IsMuted() && !mSoundContainer->IsPlaying(kTitleMusic))
        mSoundContainer->PlayIfIdle(kTitleMusic, true);

    if (configuration->HasFullScreenChanged(mFullscreenStamp)) {
        mFullscreenStamp = configuration->GetCurrentStamp();
        Select(mFullscreenSwitch, configuration->GetFullScreen() ? 0 : 1);
    }
    // The new-profile sign stays shown until its leaving timeline has ended.
    if (!IsRunning(mNewPlayerTimeline) && mMenuState != kNewPlayer)
        Show(mNewPlayer, false);
    // When a jump ends, a new animal is chosen and lands from 10 to 10.6.
    if (!IsRunning(mAnimalTimeline) && mAnimalJumpStarted) {
        Select(mAnimalSwitch, SInt32(Draw(mRng, 3)));
        mAnimalJumpStarted = false;
        Run(mAnimalTimeline, 10.0f, 10.6f);
    }

    // The unreadable-file notice comes up once, before any other popup opens.
    if (!mSaveRefusedShown && mGameState->IsPlayerDataUnreadable() && mPopup != nullptr && !mPopup->IsOpen())
        ShowSaveRefusedNotice();
    // An open popup takes the step: the menu stays active while it animates in and is switched off
    // once it is done, and nothing below runs, even on the step its answer arrives.
    if (mPopup != nullptr && mPopup->IsOpen()) {
        mPopup->Process(escape);
        if (mMainMenu.GetNode() != nullptr)
            mMainMenu.GetNode()->SetActive(!mPopup->IsAnimationDone());
        const UInt32 result = mPopup->GetResult();
        if (result == Popup::kNoResult)
            return;
        // Result 1 is taken as yes; any other answer as no.
        const Bool yes = result == 1;
        if (mPopup->IsAction(String("deletePlayerSlot"))) {
            if (yes)
                DeleteProfile(mDeleteSlot);
            mDeleteSlot = -1;
        } else if (mPopup->IsAction(String("quitGame"))) {
            if (yes)
                devices->RequestQuit();
        } else if (mPopup->IsAction(String("onlineScore"))) {
            // A yes, besides saving the choice, asks the score lists to switch to the online list
            // at the next StepScrollList.
            mToggleListRequest = yes;
            mGameState->SetOnlineScoresChoice(yes);
        }
        return;
    }

    // Switched on again once no popup is open.
    if (mMainMenu.GetNode() != nullptr)
        mMainMenu.GetNode()->SetActive(true);
    if (Clicked(mFullscreenButton))
        configuration->SetFullScreen(!configuration->GetFullScreen());
    // Leaving for the map or a run drops the background particles on every step.
    if ((mMenuState == kGoToMap || mMenuState == kStartGame) && mParticleContainer != nullptr)
        mParticleContainer->ReleaseAll();
    if (mProfilesChanged)
        UpdateProfileSlots();

    // Cues fall in fixed windows of the sign's timeline: the sign sound on the faces from
    // kStartFace to kOnlineScores, the bounce from kProfileFace on.
    if (IsRunning(mSignTimeline) && !mSignContentPending) {
        const Double t = CurrentTime(mSignTimeline);
        if (t > 10.1 && t < 10.3 && mMenuState >= kStartFace && mMenuState <= kOnlineScores)
            PlayCue(kSignSound);
        if (t > 12.2 && t < 12.4 && mMenuState >= kProfileFace && mMenuState <= kOnlineScores)
            PlayCue(kBounceSound);
    }
    // The animal's landing cue falls between 10.35 and 10.45 of its timeline.
    if (IsRunning(mAnimalTimeline)) {
        const Double t = CurrentTime(mAnimalTimeline);
        if (t > 10.35 && t < 10.45)
            PlayCue(kBounce2Sound);
    }
    // Once the sign has gone out, the new face's content is set and the sign comes back in from 10
    // to 13.
    if (!IsRunning(mSignTimeline) && mSignContentPending) {
        ShowSignContent();
        Run(mSignTimeline, 10.0f, 13.0f);
    }

    // A pressed level starts at once and turns the menu to kStartGame; presses and moves of the
    // pointer drive the overlay's pages.
    if (mLevelSelectOverlay->IsShown()) {
        mLevelSelectOverlay->Update();
        const SInt32 level = mLevelSelectOverlay->GetPressedLevel();
        if (level >= 0) {
            mSoundContainer->Play(kClickSound);
            mGameState->StartLevel(UInt32(level));
            mMenuState = kStartGame;
            mLevelSelectOverlay->Close();
        }
        if (pointerKind == kPointerDown)
            mLevelSelectOverlay->SetTouchStart(pointer);
        else if (pointerKind == kPointerMoved)
            mLevelSelectOverlay->HandleSwipe(pointer);
        // A nonzero first wheel delta turns a page: positive to the next, negative to the
        // previous.
        Float wheelA = 0.0f;
        Float wheelB = 0.0f;
        devices->GetMouseWheelDelta(wheelA, wheelB);
        if (wheelA != 0.0f)
            mLevelSelectOverlay->StartPageTurn(wheelA > 0.0f ? LevelSelectOverlay::kNext
                                                              : LevelSelectOverlay::kPrevious);
    }

    // The score-service status is kept up only on the faces from kStartFace to kOnlineScores.
    if (mMenuState >= kStartFace && mMenuState <= kOnlineScores)
        StepScoreService(devices);

    switch (mMenuState) {
    case kStartFace:
        StepStartFace(escape, dt, state);
        break;
    case kProfileFace:
        StepProfileFace(escape);
        break;
    case kCredits:
    case kLocalScores:
    case kOnlineScores:
        StepScrollList(devices, state, escape, pointerKind, pointer);
        break;
    case kLevelChooser:
        StepLevelChooser(escape);
        break;
    case kNewPlayer:
        StepNewPlayer(devices, dt);
        break;
    default:
        break;
    }
}

void MenuProcessor::StepScoreService(Logic::IDeviceHandler* devices)
{
    // On the step the service enters state 2, the profile holding its player id is made current
    // and the welcome text follows.
    const SInt32 serviceState = SInt32(mGameState->GetScoreServiceState());
    if (serviceState != mScoreServiceState) {
        if (mScoreServiceState != 2 && serviceState == 2 && mGameState->SelectPlayerByServiceId())
            ShowWelcomeText();
        mScoreServiceState = serviceState;
    }
    // While the game state reports the score player linked, the status shows the connected texts
    // with its button disabled.
    if (mGameState->IsScorePlayerLinked()) {
        Show(mGameCenterStatus, true);
        if (mGameCenterStatusButton.Get() != nullptr)
            mGameCenterStatusButton.Get()->SetEnabled(false);
        if (mGameCenterText1.Get() != nullptr)
            mGameCenterText1.Get()->SetText(GetText("texts:menu_gc_connected1"));
        if (mGameCenterText2.Get() != nullptr)
            mGameCenterText2.Get()->SetText(GetText("texts:menu_gc_connected2"));
        return;
    }
    String id;
    // Otherwise, when a profile holds the service's player id, the enabled button offers to make
    // that profile current.
    if (devices->GetScoreServicePlayerId(id) && mGameState->IsPlayerIdTaken(id)) {
        Show(mGameCenterStatus, true);
        if (mGameCenterStatusButton.Get() != nullptr)
            mGameCenterStatusButton.Get()->SetEnabled(true);
        if (mGameCenterText1.Get() != nullptr)
            mGameCenterText1.Get()->SetText(GetText("texts:menu_gc_connect1"));
        if (mGameCenterText2.Get() != nullptr)
            mGameCenterText2.Get()->SetText(GetText("texts:menu_gc_connect2"));
        if (Clicked(mGameCenterStatusButton) && mGameState->SelectPlayerByServiceId())
            ShowWelcomeText();
        return;
    }
    // Any other case hides the status.
    Show(mGameCenterStatus, false);
}

void MenuProcessor::StepStartFace(Bool escape, Float dt, Logic::IState* state)
{
    if (Clicked(mQuestButton)) {
        // The quest leaves for the map with no level chosen, so EnterMenu later returns to the
        // start face rather than the chooser.
        mMenuState = kGoToMap;
        mSoundContainer->Play(kClickSound);
        mGameState->SetLevelChosen(false);
    }
    if (Clicked(mZenButton)) {
        // Level 0 from the menu: the zen run, and back to the menu after it.
        mGameState->StartLevel(0);
        mMenuState = kStartGame;
        mSoundContainer->Play(kClickSound);
    }
    if (Clicked(mFreeplayButton)) {
        // Free play opens the chooser, plays the sign out and moves the base from 0 to 0.25.
        mLevelSelectOverlay->Open(true);
        SetMenuState(kLevelChooser);
        Run(mBaseTimeline, 0.0f, 0.25f);
        mSoundContainer->Play(kClickSound);
    }
    if (Clicked(mProfileButton)) {
        SetMenuState(kProfileFace);
        mSoundContainer->Play(kClickSound);
    }
    if (Clicked(mAudioButton)) {
        // The click sounds only when sound is on after the toggle.
        mGameState->ToggleMuted();
        if (!mGameState->IsMuted())
            mSoundContainer->Play(kClickSound);
        MirrorSoundSetting();
    }
    if (Clicked(mCreditsButton)) {
        mSoundContainer->Play(kClickSound);
        SetMenuState(kCredits);
    }
    const Bool onlineAvailable = mOnlineScoresFontHandler->IsEnabled();
    if (Clicked(mHighscoresButton)) {
        mSoundContainer->Play(kClickSound);
        mToggleListRequest = false;
        Show(mToggleLocalGlobalButton, onlineAvailable);
        // Opted in, the list opens online, refreshed around the current name; otherwise the local
        // list, filled now.
        if (onlineAvailable && mGameState->IsOnlineOptIn()) {
            SetMenuState(kOnlineScores);
            mOnlineScoresFontHandler->Refresh(GetCurrentPlayerName());
        } else {
            SetMenuState(kLocalScores);
            FillLocalHighscores();
        }
    }
    // While not yet asked and no popup is open, a desktop model gets the popup and any other
    // device is opted in without asking.
    if (onlineAvailable && !mGameState->WasAskedOnline() && (mPopup == nullptr || !mPopup->IsOpen())) {
        if (state->GetConfiguration()->IsDeviceModel(kDesktopFamily))
            ShowOnlineScoreOptIn();
        else
            mGameState->SetOnlineScoresChoice(true);
    }
    // The background particles flow only while the sign is at rest.
    if (!IsRunning(mSignTimeline)) {
        mBackgroundPhase += dt * kBackgroundRate;
        AnimateBackground();
    }
    // Escape on the start face asks to quit, as the quit button does.
    if ((Clicked(mQuitButton) || escape) && mPopup != nullptr)
        mPopup->ShowTwoButtons(String("quitGame"), GetText("texts:quit_popup_text"), GetText("texts:quit_popup_yes"),
                               GetText("texts:quit_popup_no"));
}

void MenuProcessor::StepProfileFace(Bool escape)
{
    if (Clicked(mProfileBackButton) || escape) {
        SetMenuState(kStartFace);
        mSoundContainer->Play(kClickSound);
    }
    ButtonEvents* newButtons[] = {&mNewButton1, &mNewButton2, &mNewButton3};
    ButtonEvents* loadButtons[] = {&mLoadButton1, &mLoadButton2, &mLoadButton3};
    ButtonEvents* deleteButtons[] = {&mDeleteButton1, &mDeleteButton2, &mDeleteButton3};
    for (UInt32 i = 0; i < 3; ++i) {
        // Empty slots take only their new button; used ones their load and delete buttons.
        if (!mGameState->IsPlayerUsed(i)) {
            if (Clicked(*newButtons[i])) {
                mSoundContainer->Play(kClickSound);
                OpenNewPlayer(SInt32(i));
            }
            continue;
        }
        if (Clicked(*loadButtons[i])) {
            mSoundContainer->Play(kClickSound);
            // Loading returns to the start face whatever SelectPlayer returns.
            mGameState->SelectPlayer(i);
            SetMenuState(kStartFace);
        }
        if (Clicked(*deleteButtons[i]))
            ShowDeleteProfilePopup(SInt32(i));
    }
}

void MenuProcessor::StepLevelChooser(Bool escape)
{
    // The back button or escape closes the chooser and brings the start sign in from 9 to 13, with
    // the base moving back from 0.25 to 0.
    if (!mLevelSelectOverlay->IsBackPressed() && !escape)
        return;
    mLevelSelectOverlay->Close();
    mMenuState = kStartFace;
    Run(mSignTimeline, 9.0f, 13.0f);
    Run(mBaseTimeline, 0.25f, 0.0f);
    Select(mSignSwitch, 1);
    mSoundContainer->Play(kClickSound);
}

void MenuProcessor::ShowNameEntry()
{
    const UInt32 length = CountCharacters(mNewPlayerName);
    String shown = mNewPlayerName;
    // Under the limit a blinking bar marks the cursor; at the limit an ellipsis shows instead,
    // whatever the blink.
    if (mCursorVisible && length < kMaxNameLength)
        shown += "|";
    else if (length == kMaxNameLength)
        shown += "...";
    SetText(mNewPlayerNameText, mNewPlayerSystemFont, mSignLongTexture, shown);
}

void MenuProcessor::StepNewPlayer(Logic::IDeviceHandler* devices, Float dt)
{
    UpdateNewPlayerGameCenter();
    if (!devices->IsTextInputActive())
        devices->SetTextInputActive(true);

    // Typed characters, each a UTF-8 sequence; a sequence that begins with a continuation
    // byte is no character and is dropped.
    String typed;
    devices->GetTypedText(typed);
    UInt32 lastCode = 0;
    const char* bytes = typed.GetText();
    // Each sequence runs from its byte up to the next byte that begins a character.
    for (SInt32 i = 0; i < typed.GetLength();) {
        SInt32 end = i + 1;
        while (end < typed.GetLength() && !StartsCharacter(UInt8(bytes[end])))
            ++end;
        const UInt8 code = UInt8(bytes[i]);
        // Only the last sequence's first byte is kept, so Enter is seen only as the last thing
        // typed in the step.
        lastCode = code;
        // Backspace removes a whole character, not a byte.
        if (code == kBackspaceCharacter)
            mNewPlayerInput = String(mNewPlayerInput.GetText(),
                                     mNewPlayerInput.GetLength() - LastCharacterLength(mNewPlayerInput));
        else if (code >= 32 && StartsCharacter(code))
            mNewPlayerInput += String(bytes + i, end - i);
        i = end;
    }

    // The typed input is kept whole; the name shown and made is cut from its end to kMaxNameLength
    // characters.
    mNewPlayerName = mNewPlayerInput;
    while (CountCharacters(mNewPlayerName) > kMaxNameLength)
        mNewPlayerName = String(mNewPlayerName.GetText(),
                                mNewPlayerName.GetLength() - LastCharacterLength(mNewPlayerName));
    ShowNameEntry();

    // The cursor blinks every 0.6 seconds.
    mCursorTimer -= dt;
    if (mCursorTimer <= 0.0f) {
        mCursorTimer = 0.6f;
        mCursorVisible = !mCursorVisible;
        ShowNameEntry();
    }

    if (Clicked(mNewPlayerOkButton) || lastCode == kEnterCharacter) {
        mSoundContainer->Play(kClickSound);
        String name = mNewPlayerName;
        // An empty name becomes the base name with a number: the chosen slot's number from 1, or
        // the free slot's index from 0 when no slot was chosen.
        if (name.IsEmpty()) {
            const SInt32 free = mGameState->GetFreeSlot();
            const UInt32 number = mNewPlayerSlot == -1 ? UInt32(free < 0 ? 0 : free) : UInt32(mNewPlayerSlot + 1);
            name = GetText("texts:new_player_basename") + FormatUnsigned(number);
        }
        mNewPlayerInput = String();
        mSoundContainer->Play(kExcellentSound);
        // Text input ends only when the profile was made; a failure leaves the sign open.
        if (CreatePlayer(name))
            devices->SetTextInputActive(false);
    }

    if (Clicked(mNewPlayerGameCenterEvent)) {
        String alias;
        String id;
        // With the service in state 2 and an alias, the alias becomes the name; otherwise the
        // button asks to sign in.
        if (mGameState->GetScoreServiceState() == 2 && devices->GetScoreServicePlayerAlias(alias)) {
            mNewPlayerInput = String();
            devices->GetScoreServicePlayerId(id);
            mSoundContainer->Play(kExcellentSound);
            if (CreatePlayer(alias))
                devices->SetTextInputActive(false);
        } else {
            devices->SignInToScoreService();
        }
    }
}

Bool MenuProcessor::CreatePlayer(const String& name)
{
    // -1 takes the first free slot; with none left nothing is made.
    if (mNewPlayerSlot == -1)
        mNewPlayerSlot = mGameState->GetFreeSlot();
    if (mNewPlayerSlot < 0)
        return false;
    String id;
    Logic::IDeviceHandler* devices = mState != nullptr ? mState->GetDeviceHandler() : nullptr;
    // The new profile gets the service's player id only while the service is in state 2; otherwise
    // the id stays empty.
    if (devices != nullptr && mGameState->GetScoreServiceState() == 2)
        devices->GetScoreServicePlayerId(id);
    // A refused profile leaves the menu in the new-profile state.
    if (!mGameState->CreatePlayer(UInt32(mNewPlayerSlot), name, id))
        return false;
    mProfilesChanged = true;
    mMenuState = kStayInMenu;
    ShowWelcomeText();
    Select(mSignSwitch, 1);
    // The start sign comes back in from 9.5 to 13, the base from 0.25 to 0, and the new-profile
    // sign leaves by its own span.
    SetTimeScale(mSignTimeline, 4.0f);
    Run(mSignTimeline, 9.5f, 13.0f);
    Run(mBaseTimeline, 0.25f, 0.0f);
    if (mIsComputer)
        Run(mNewPlayerTimeline, 11.0f, 11.5f);
    else
        Run(mNewPlayerTimeline, 0.5f, 1.0f);
    // The sign leaves: the chosen timeline takes it out, the state shows it is no longer open.
    return true;
}

void MenuProcessor::StepScrollList(Logic::IDeviceHandler* devices, Logic::IState* state, Bool escape,
                                   UInt32 pointerKind, const Math::Vector<Float>& pointer)
{
    const Float dt = Float(state->GetCurrentTickDuration());
    const Float now = Float(state->GetCurrentTickTime());
    // Back and escape return to the start face; the list code below still runs in this step.
    if (Clicked(mScrollListBackButton) || escape) {
        mSoundContainer->Play(kClickSound);
        SetMenuState(kStartFace);
    }
    // pos starts at the list's current y and is written back only when it changed.
    const Float start = GetY(mScrollListPosition);
    Float pos = start;

    // A sample taken in the same instant as the last one keeps the speed it had.
    const auto speedSince = [&](Float distance) {
        const Float elapsed = now - mDragTime;
        return elapsed > 0.0f ? distance / elapsed : mScrollVelocity;
    };
    if (pointerKind == kPointerDown) {
        // A drag begins only inside the list's area, measured from the sign; any press stops a
        // flick.
        mDragging = pointer.x > kListLeft && pointer.x < kListRight && pointer.y > mSignY + kListBottom &&
                    pointer.y < mSignY + kListTop;
        if (mDragging) {
            mDragPosition = pointer;
            mDragTime = now;
        }
        mDragMoved = false;
        mScrollVelocity = 0.0f;
    } else if (pointerKind == kPointerUp && mDragging) {
        // A release keeps the faster of the last move's speed and the speed since that move.
        const Float v = speedSince(pointer.y - mDragPosition.y);
        if (std::fabs(v) > std::fabs(mScrollVelocity))
            mScrollVelocity = v;
        mDragging = false;
    } else if (pointerKind == kPointerMoved && mDragging) {
        const Float dy = pointer.y - mDragPosition.y;
        pos += dy;
        mDragPosition = pointer;
        mScrollVelocity = speedSince(dy);
        mDragTime = now;
        // A move of more than 8 units marks the drag as moved.
        if (dy > 8.0f || dy < -8.0f)
            mDragMoved = true;
    }

    Bool wheelUsed = false;
    Float wheelA = 0.0f;
    Float wheelB = 0.0f;
    if (devices->GetMouseWheelDelta(wheelA, wheelB) && (wheelA != 0.0f || wheelB != 0.0f)) {
        Float delta = wheelB;
        // On the OSX family the wheel delta is used as it comes; elsewhere it is scaled and
        // clamped.
        if (!state->GetConfiguration()->IsOperatingSystem(kOsxFamily)) {
            delta *= kWheelStep;
            delta = delta < -kWheelLimit ? -kWheelLimit : (delta > kWheelLimit ? kWheelLimit : delta);
        }
        // The wheel moves against pos: one step off the OSX family lowers pos by 32.
        pos -= delta;
        wheelUsed = true;
    }

    // A flick slows by five times its speed plus 10 a second and stops at zero rather than
    // reversing: at 100 and a step of 1/60 it loses 110 * 5 / 60, about 9.2.
    if (!wheelUsed && !mDragging && std::fabs(mScrollVelocity) > kRestingSpeed) {
        Float v = mScrollVelocity;
        if (v > kRestingSpeed) {
            v -= (v + 10.0f) * 5.0f * dt;
            if (v < 0.0f)
                v = 0.0f;
        } else {
            v -= (v - 10.0f) * 5.0f * dt;
            if (v > 0.0f)
                v = 0.0f;
        }
        mScrollVelocity = v;
        pos += v * dt;
        // Once under the resting speed the list snaps to its picture's grid.
        if (std::fabs(v) < kRestingSpeed)
            pos = SnapInList(pos);
    }

    const Bool released = pointerKind == kPointerUp;
    switch (mMenuState) {
    case kCredits:
        // Credits loop at either end and, at rest, creep on by 30 units a second.
        if (pos > kCreditsWrapHigh)
            pos = kCreditsWrapLow;
        else if (pos < kCreditsWrapLow)
            pos = kCreditsWrapHigh;
        else if (!mDragging && !wheelUsed && std::fabs(mScrollVelocity) <= kRestingSpeed)
            pos += kCreditsSpeed * dt;
        break;
    case kLocalScores:
        // The local list is held between its top and the bottom that FillLocalHighscores reported.
        if (pos > SnapInList(Float(mLocalListBottom)))
            pos = SnapInList(Float(mLocalListBottom));
        else if (pos < SnapInList(kListTopPosition))
            pos = SnapInList(kListTopPosition);
        if (mGameState->GetScoreServiceState() == 2) {
            Select(mGameCenterSwitch, 1);
            // rowY is the pointer's place measured from the list's top, pos 240 giving pointer.y
            // itself; a release over the service row near the top opens the campaign leaderboard.
            const Float rowY = pointer.y - pos + 240.0f;
            if (released && pointer.x > -92.0f && pointer.x < 400.0f && rowY > 63.0f && rowY < 191.0f && pos < 380.0f)
                devices->ShowScoreServiceLeaderboard(String(GameState::GetCampaignLeaderboardName()));
        } else {
            Select(mGameCenterSwitch, 0);
        }
        break;
    case kOnlineScores: {
        // The online list's limit comes from its handler; a refresh jumps to the row it
        // highlights, and an empty list asks to go back to the local one.
        const Float limit = mOnlineScoresFontHandler->GetMaxScroll();
        if (pos > limit)
            pos = limit;
        else if (pos < SnapInList(kListTopPosition))
            pos = SnapInList(kListTopPosition);
        mOnlineScoresFontHandler->Update(pos);
        if (mOnlineScoresFontHandler->IsRefreshed())
            pos = mOnlineScoresFontHandler->GetHighlightScroll();
        if (mOnlineScoresFontHandler->IsEmpty())
            mToggleListRequest = true;
        const Float rowY = pointer.y - pos + 240.0f;
        const Bool headerOptOut = mOnlineHeaderSwitch.Get() != nullptr && mOnlineHeaderSwitch.Get()->GetIndex() == 1;
        // A release on the header row near the top, with the opt-out header shown, opts out and
        // goes back to the local list.
        if (released && pointer.x > -120.0f && pointer.x < 420.0f && rowY > 170.0f && rowY < 215.0f && pos < 275.0f &&
            headerOptOut) {
            mGameState->SetOnlineScoresChoice(false);
            mToggleListRequest = true;
        }
        break;
    }
    default:
        break;
    }

    if (pos != start)
        SetY(mScrollListPosition, pos);
    // The toggle, or a request from a popup or the online list, switches the list in place without
    // moving the sign; going online needs the opt-in, or else the popup asks.
    if (Clicked(mToggleLocalGlobalButton) || mToggleListRequest) {
        mToggleListRequest = false;
        if (mMenuState == kLocalScores) {
            if (mGameState->IsOnlineOptIn()) {
                mMenuState = kOnlineScores;
                mOnlineScoresFontHandler->Refresh(GetCurrentPlayerName());
                Select(mScrollListSwitch, 3);
            } else {
                ShowOnlineScoreOptIn();
            }
        } else if (mMenuState == kOnlineScores) {
            mMenuState = kLocalScores;
            FillLocalHighscores();
            Select(mScrollListSwitch, 2);
            // The local list starts again at its top.
            SetY(mScrollListPosition, SnapInList(kListTopPosition));
        }
    }
}

} // namespace App
} // namespace Vorn
