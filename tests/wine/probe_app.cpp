// The game with a probe for the Wine driver: the same application, packages and data as the real
// program, with one processor wrapped around the game's main processor and a frame counter around
// the application's frame. The probe works in a folder that VORN_PROBE_DIR names (a Windows path):
// - it takes a picture through the engine's screenshot control whenever the driver leaves a file
//   "request.txt" there holding a name, and writes it as "<name>.png";
// - it appends to "probe.txt" the time from the program's start to the first frame of the menu
//   stage ("menu <seconds> <frames>"), the first frame in play of the level that VORN_PROBE_LEVEL
//   names ("play <level> <display width> <display height>"), and, while the menu shows or that
//   level is in play, for each second of engine frames the frame rate ("fps <phase> <frames per
//   second>") and the mean microseconds per frame of the frame, of the application's frame call
//   and of the engine's eight timed stages ("stages <phase> frame <us> busy <us> Proc <us> ...").
// VORN_PROBE_LEVEL, when set, also gives the current profile the wins of every level before that
// one as soon as it exists, so that the map's play button starts it.
// VORN_PROBE_AUDIO_DRIVERS, when set, replaces the OpenAL back-ends the driver chose: "none" leaves
// OpenAL none, as on a computer without a sound device. The probe then first makes sure that
// OpenAL really opens no device, and ends with exit code 3 if it does.
#include <windows.h>

#include <AL/alc.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "core/app.h"
#include "core/clock.h"
#include "core/core_engine.h"
#include "core/loader.h"
#include "core/statistics.h"
#include "foundation/configuration.h"
#include "foundation/data.h"
#include "foundation/time.h"
#include "game/app_context.h"
#include "game/drel_app.h"
#include "game/drel_logic.h"
#include "game/game_state.h"
#include "game/player_data.h"
#include "logic/device_handler.h"
#include "logic/processor.h"
#include "logic/stage.h"
#include "logic/stage_processor.h"
#include "logic/state.h"
#include "output/device_handler.h"
#include "output/screenshot_control.h"
#include "platform/win32/application.h"
#include "resource/image.h"

namespace Vorn {
namespace {

std::string ProbeFolder()
{
    const char* folder = std::getenv("VORN_PROBE_DIR");
    return folder != nullptr ? folder : "";
}

UInt32 ProbeLevel()
{
    const char* level = std::getenv("VORN_PROBE_LEVEL");
    return level != nullptr ? UInt32(std::strtoul(level, nullptr, 10)) : 0;
}

Double Seconds(const FILETIME& time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return Double(value.QuadPart) / 1.0e7;
}

// Seconds since the process was created.
Double SecondsSinceStart()
{
    FILETIME creation = {};
    FILETIME exit = {};
    FILETIME kernel = {};
    FILETIME user = {};
    FILETIME now = {};
    GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user);
    GetSystemTimeAsFileTime(&now);
    return Seconds(now) - Seconds(creation);
}

Double Now()
{
    return Double(System::Time::GetCurrent().ToMicroSeconds()) / 1.0e6;
}

// What the game shows, as far as the frame counts care.
enum Phase { kOther, kMenu, kLevel };
const char* const kPhaseNames[] = {"other", "menu", "level"};

const char* const kStageNames[Core::Statistics::kNumberOfStages] = {
    "Proc", "Fnsh", "Step", "Anim", "Prep", "Cull", "Enqu", "Rend",
};

// "probe.txt" and the phase: the probe processor writes them on the logic thread, the frame meter
// on the main thread.
class ProbeReport
{
public:
    ProbeReport() : mFolder(ProbeFolder()) {}

    Bool IsOn() const { return !mFolder.empty(); }
    const std::string& GetFolder() const { return mFolder; }

    void Append(const char* line)
    {
        std::lock_guard<std::mutex> guard(mMutex);
        if (FILE* file = std::fopen((mFolder + "\\probe.txt").c_str(), "ab")) {
            std::fputs(line, file);
            std::fputs("\n", file);
            std::fclose(file);
        }
    }

    // Set by the logic thread at each step, read by the main thread at each frame.
    void SetPhase(Phase phase) { mPhase.store(phase); }
    Phase GetPhase() const { return mPhase.load(); }

private:
    std::string mFolder;
    std::mutex mMutex;
    std::atomic<Phase> mPhase{kOther};
};

// Counts the engine's frames on the main thread, after each frame's end: then the logic thread
// waits for the next frame, and the statistics hold the whole frame's stage times.
class FrameMeter
{
public:
    explicit FrameMeter(ProbeReport* report) : mReport(report) {}

    void FrameDone(Core::Engine* engine, Double frameStart, Double frameEnd)
    {
        const UInt32 frame = engine->GetClock()->GetFrameNumber();
        if (frame == mLastFrame)
            return;
        mLastFrame = frame;
        const Phase phase = mReport->GetPhase();
        if (phase != mPhase || phase == kOther) {
            // The first frame of a phase only starts its first second.
            mPhase = phase;
            Restart(frameEnd);
            return;
        }
        ++mFrames;
        mBusy += frameEnd - frameStart;
        const Core::Statistics* statistics = engine->GetStatistics();
        for (UInt32 stage = 0; stage < Core::Statistics::kNumberOfStages; ++stage)
            mStages[stage] += statistics->GetFrameTime(Core::Statistics::Stage(stage));
        const Double elapsed = frameEnd - mSecondStart;
        if (elapsed < 1.0)
            return;
        const Double frames = Double(mFrames);
        char line[320];
        std::snprintf(line, sizeof(line), "fps %s %.1f", kPhaseNames[phase], frames / elapsed);
        mReport->Append(line);
        int written = std::snprintf(line, sizeof(line), "stages %s frame %.0f busy %.0f", kPhaseNames[phase],
                                    elapsed * 1.0e6 / frames, mBusy * 1.0e6 / frames);
        for (UInt32 stage = 0; stage < Core::Statistics::kNumberOfStages && written > 0 &&
                               size_t(written) < sizeof(line);
             ++stage)
            written += std::snprintf(line + written, sizeof(line) - size_t(written), " %s %.0f", kStageNames[stage],
                                     mStages[stage] / frames);
        mReport->Append(line);
        Restart(frameEnd);
    }

private:
    void Restart(Double now)
    {
        mSecondStart = now;
        mFrames = 0;
        mBusy = 0.0;
        for (Double& stage : mStages)
            stage = 0.0;
    }

    ProbeReport* mReport;
    Phase mPhase = kOther;
    UInt32 mLastFrame = 0;
    UInt32 mFrames = 0;
    Double mSecondStart = 0.0;
    Double mBusy = 0.0;
    Double mStages[Core::Statistics::kNumberOfStages] = {};
};

class ProbeProcessor : public Logic::IProcessor
{
public:
    ProbeProcessor(Logic::IProcessor* game, App::DrelApp* app, ProbeReport* report)
        : mGame(game), mApp(app), mReport(report), mLevel(ProbeLevel())
    {
    }

    Bool Init(Logic::IState* state) override { return mGame->Init(state); }
    Bool DeInit(Logic::IState* state) override { return mGame->DeInit(state); }
    void Step(Logic::IState* state) override
    {
        mGame->Step(state);
        if (!mReport->IsOn())
            return;
        ServeScreenshot(state->GetDeviceHandler());
        if (mLevel != 0)
            ReachLevel();
        FollowPhase(state);
    }
    void Animate(Logic::IState* state) override
    {
        mGame->Animate(state);
        if (mReport->IsOn())
            ++mFrames;
    }
    void SignalPackageWillBeLoaded(Logic::IState* state, IPackage* package) override
    {
        mGame->SignalPackageWillBeLoaded(state, package);
    }
    void SignalPackageWasLoaded(Logic::IState* state, IPackage* package) override
    {
        mGame->SignalPackageWasLoaded(state, package);
    }
    void SignalPackageWillBeUnloaded(Logic::IState* state, IPackage* package) override
    {
        mGame->SignalPackageWillBeUnloaded(state, package);
    }
    void SignalPackageWasUnloaded(Logic::IState* state, IPackage* package) override
    {
        mGame->SignalPackageWasUnloaded(state, package);
    }
    void RunStateChanged(Logic::IState* state, Enums::AppRunState newState, Enums::AppRunState previousState) override
    {
        mGame->RunStateChanged(state, newState, previousState);
    }

private:
    App::GameState* GetGameState() const
    {
        App::DrelLogic* logic = mApp->GetLogic();
        return logic != nullptr ? logic->GetContext()->GetGameState() : nullptr;
    }

    // The menu stage shows from its intro on.
    Bool MenuShows() const
    {
        App::DrelLogic* logic = mApp->GetLogic();
        Logic::IStageProcessor* stages = logic != nullptr ? logic->GetStageProcessor() : nullptr;
        Logic::IStage* menu = stages != nullptr ? stages->GetStage(String("menu_stage_id")) : nullptr;
        return menu != nullptr && menu->GetRunState() >= Logic::IStage::kStarting &&
               menu->GetRunState() <= Logic::IStage::kRunning;
    }

    // The probed level runs and takes shots: no sign over it.
    Bool LevelPlays() const
    {
        const App::GameState* game = GetGameState();
        return mLevel != 0 && game != nullptr && game->GetLevel() == mLevel && game->IsRunning();
    }

    // Books a win of each level before the probed one into a new profile, as playing them would.
    void ReachLevel()
    {
        App::GameState* game = GetGameState();
        App::PlayerData* player = game != nullptr ? game->GetCurrentPlayer() : nullptr;
        if (mLevelReached || player == nullptr || !player->IsUsed())
            return;
        mLevelReached = true;
        App::PlayerLevelData win;
        win.AddTime(60.0);
        win.AddScore(1000);
        win.SetStars(1);
        while (player->GetPass() < 2 && player->GetFrontier() < mLevel && player->GetFrontier() < player->GetLevelCount())
            player->RecordLevelResult(win, player->GetFrontier());
        char line[64];
        std::snprintf(line, sizeof(line), "reached %u", unsigned(player->GetFrontier()));
        mReport->Append(line);
    }

    void FollowPhase(Logic::IState* state)
    {
        char line[96];
        Phase phase = kOther;
        if (MenuShows()) {
            phase = kMenu;
            if (!mMenuSeen) {
                mMenuSeen = true;
                std::snprintf(line, sizeof(line), "menu %.3f %u", SecondsSinceStart(), mFrames);
                mReport->Append(line);
            }
        } else if (LevelPlays()) {
            phase = kLevel;
            if (!mLevelSeen) {
                mLevelSeen = true;
                const IConfiguration* configuration = state->GetConfiguration();
                std::snprintf(line, sizeof(line), "play %u %u %u", unsigned(mLevel),
                              unsigned(configuration->GetDisplayWidth()), unsigned(configuration->GetDisplayHeight()));
                mReport->Append(line);
            }
        }
        mReport->SetPhase(phase);
    }

    void ServeScreenshot(Logic::IDeviceHandler* devices)
    {
        if (mShotName.empty()) {
            const std::string request = mReport->GetFolder() + "\\request.txt";
            FILE* file = std::fopen(request.c_str(), "rb");
            if (file == nullptr)
                return;
            char name[128] = {};
            const size_t read = std::fread(name, 1, sizeof(name) - 1, file);
            std::fclose(file);
            DeleteFileA(request.c_str());
            mShotName.assign(name, read);
            while (!mShotName.empty() && (mShotName.back() == '\n' || mShotName.back() == '\r'))
                mShotName.pop_back();
            if (mShotName.empty())
                return;
            mRequested = false;
        }
        if (!mRequested) {
            mRequested = devices->RequestScreenshot();
            return;
        }
        if (!devices->IsScreenshotReady())
            return;
        IScreenshotControl* control = devices->GetOutputDeviceHandler()->GetScreenshotControl(0);
        Resource::IImage* image = control != nullptr ? control->GetImage() : nullptr;
        Data png;
        if (image != nullptr && image->EncodePng(png)) {
            const std::string path = mReport->GetFolder() + "\\" + mShotName + ".png";
            const std::string part = path + ".part";
            if (FILE* file = std::fopen(part.c_str(), "wb")) {
                std::fwrite(png.GetData(), 1, png.GetSize(), file);
                std::fclose(file);
                MoveFileExA(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
            }
        }
        devices->RequestScreenshotRelease();
        mShotName.clear();
    }

    Logic::IProcessor* mGame;
    App::DrelApp* mApp;
    ProbeReport* mReport;
    UInt32 mLevel;
    std::string mShotName;
    Bool mRequested = false;
    Bool mMenuSeen = false;
    Bool mLevelSeen = false;
    Bool mLevelReached = false;
    UInt32 mFrames = 0;
};

// One for the program: the application factory takes no context.
ProbeReport& TheReport()
{
    static ProbeReport report;
    return report;
}

// Hands the game's loader on, with the probe in place of the main package's processor.
class ProbeLoader : public ILoader
{
public:
    ProbeLoader(ILoader* loader, App::DrelApp* app) : mLoader(loader), mApp(app) {}
    ~ProbeLoader() override { delete mProbe; }

    IPackage* CreatePackage(const String& name, SInt32 loadMode, Logic::IProcessor* processor) override
    {
        if (name == String("main") && processor != nullptr && mProbe == nullptr) {
            mProbe = new ProbeProcessor(processor, mApp, &TheReport());
            processor = mProbe;
        }
        return mLoader->CreatePackage(name, loadMode, processor);
    }
    IPackage* GetPackage(const String& name) override { return mLoader->GetPackage(name); }
    Bool LoadPackage(const String& name) override { return mLoader->LoadPackage(name); }
    Bool UnloadPackage(const String& name) override { return mLoader->UnloadPackage(name); }

private:
    ILoader* mLoader;
    App::DrelApp* mApp;
    ProbeProcessor* mProbe = nullptr;
};

class ProbeApp : public IApp
{
public:
    explicit ProbeApp(App::DrelApp* game) : mGame(game) {}
    ~ProbeApp() override
    {
        App::DestroyApp(mGame);
        delete mLoader;
    }

    void GetGraphNodeClasses(Array<const Graph::NodeClassInfo*>& classes) override
    {
        mGame->GetGraphNodeClasses(classes);
    }
    void GetDisplayObjectClasses(Array<const Display::ClassInfo*>& classes) override
    {
        mGame->GetDisplayObjectClasses(classes);
    }
    Bool InitApp(Logic::IFactory* factory, ILoader* loader) override
    {
        delete mLoader;
        mLoader = new ProbeLoader(loader, mGame);
        return mGame->InitApp(factory, mLoader);
    }
    void DeInitApp(Logic::IFactory* factory, ILoader* loader) override
    {
        mGame->DeInitApp(factory, mLoader != nullptr ? static_cast<ILoader*>(mLoader) : loader);
    }

private:
    App::DrelApp* mGame;
    ProbeLoader* mLoader = nullptr;
};

IApp* CreateProbeApp(IConfiguration* configuration)
{
    IApp* game = App::CreateApp(configuration);
    return game != nullptr ? new ProbeApp(static_cast<App::DrelApp*>(game)) : nullptr;
}

// The application with the frame meter around each frame.
class ProbeApplication : public Win32::Application
{
public:
    ProbeApplication() : Win32::Application(&CreateProbeApp), mMeter(&TheReport()) {}

    void RunFrame() override
    {
        const Double start = Now();
        Win32::Application::RunFrame();
        if (!TheReport().IsOn())
            return;
        if (Core::Engine* engine = dynamic_cast<Core::Engine*>(GetPlatform().GetEngineFactory()->GetEngine()))
            mMeter.FrameDone(engine, start, Now());
    }

private:
    FrameMeter mMeter;
};

} // namespace
} // namespace Vorn

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int)
{
    if (const char* drivers = std::getenv("VORN_PROBE_AUDIO_DRIVERS")) {
        // Read by OpenAL when it is first used, which is below.
        _putenv_s("ALSOFT_DRIVERS", drivers);
        if (ALCdevice* device = alcOpenDevice(nullptr)) {
            alcCloseDevice(device);
            std::fprintf(stderr, "probe: OpenAL still opens a device with ALSOFT_DRIVERS=%s\n", drivers);
            return 3;
        }
        std::fprintf(stderr, "probe: no audio device (ALSOFT_DRIVERS=%s)\n", drivers);
    }
    Vorn::ProbeApplication application;
    return application.Run(instance) ? 0 : -1;
}
