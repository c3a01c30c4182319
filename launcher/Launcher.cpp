/*
 * Runs a fixed-size, single-instance launcher window that offers to install, uninstall or play the
 * game, add language packs, or browse the disc. Start takes the instance lock, works out the disc
 * folder and the interface and data languages, loads the strings, the click sound and both menus'
 * buttons, and then opens the window; Run then handles events until the window goes away. A left
 * release over the button it was pressed on goes to OnLauncherButton, which starts installers or
 * programs and probes the registry and pack folders again afterwards. Drawing is dirty-rectangle
 * based: changes widen m_Dirty, and Paint redraws only that area into a 32-bit frame before
 * converting the whole frame to RGB565 for display.
 */
#include "launcher/Launcher.h"

#include "engine/core/RegistrySettings.h"
#include "engine/core/TextHelpers.h"

#include <algorithm>

namespace {

// Name of the single-instance lock; while another launcher holds it, Start fails and RunLauncher
// returns at once.
constexpr char INSTANCE_NAME[] = "TESSEL_DORVANE";
constexpr int TITLE_TOP = 109;
constexpr int ICON_ID = 107;
constexpr int CLICK_SOUND_ID = 222;
constexpr int MAIN_BACKGROUND_ID = 130;
constexpr int MAIN_TITLE_ID = 131;
constexpr int LANGUAGE_BACKGROUND_ID = 146;
constexpr int LANGUAGE_TITLE_ID = 147;
// The settings store's strings are cut where the original's buffers ended.
constexpr std::size_t INSTALL_PATH_MAX = 259;
// The InstallLang value is cut to this many code units before it is checked as a folder name.
constexpr std::size_t INSTALL_LANG_MAX = 31;
// Folder below the disc folder holding the launcher's own bitmaps and the click sound, each file
// named by its numeric id.
constexpr std::u16string_view OWN_RESOURCES = u"res_common";
constexpr std::u16string_view STRING_FILE = u"res_str.txt";
// The argument the installers are given: the program that started them.
constexpr std::u16string_view CALLER_ARGUMENT = u"Dorvane.exe";

// Maps the program names the code asks for to the files actually started; LauncherProgramFile
// compares names case-insensitively.
struct ProgramFile {
    std::u16string_view name;
    std::u16string_view file;
};

constexpr ProgramFile PROGRAM_FILES[] = {
    {u"tessel.exe", u"Tessel"},
    {u"install.exe", u"install"},
    {u"langpack.exe", u"langpack"},
};

// Where a button's pictures come from: the launcher's own folder or the interface language's.
enum Source { OWN, LIBRARY };

// Which picture ids one button uses and where it stands; installed is a third picture shown by
// installed language packs.
struct ButtonLayout {
    int normal;
    int hover;
    int installed;  // 0: none
    Source source;
    int x;          // the right edge when rightAligned
    int y;
    bool rightAligned;
};

// CreateLauncherButtons takes row i for main button i, so the rows must follow the order of the
// MAIN_* indices. Install and Play share one place; Install is disabled exactly when the product
// is installed and Play exactly when it is not, and Paint skips disabled buttons, so only one of
// the two shows.
constexpr ButtonLayout MAIN_LAYOUT[] = {
    {134, 135, 0, LIBRARY, 451, 180, false},            // Install
    {138, 139, 0, LIBRARY, 451, 247, false},            // Uninstall
    {136, 137, 0, LIBRARY, 451, 180, false},            // Play
    {224, 223, 0, LIBRARY, 451, 373, false},            // Language packs
    {140, 141, 0, LIBRARY, LAUNCHER_WIDTH, 542, true},  // Browse the disc
    {132, 133, 0, LIBRARY, LAUNCHER_WIDTH, 12, true},   // Exit
};

// Pack buttons stack downward: pack 2 stands at 168 + 38 * 2 = 244.
constexpr int LANGUAGE_TOP = 168;
constexpr int LANGUAGE_STEP = 38;

// normal is the first of three consecutive ids (normal, hover, installed). discFolder holds the
// pack's installer on the disc; dataFolder is looked for under the install path to tell whether
// the pack is installed.
struct PackLayout {
    int normal;  // hover and installed follow
    std::u16string_view discFolder;
    std::u16string_view dataFolder;
};

constexpr PackLayout PACK_LAYOUT[LANGUAGE_PACKS] = {
    {160, u"German", u"data_de"},  {150, u"English", u"data_en"},     {163, u"Spanish", u"data_es"},
    {166, u"French", u"data_fr"},  {169, u"Italian", u"data_it"},     {172, u"Portuguese", u"data_pt"},
    {175, u"Chinese", u"data_chs"},
};
// Index of the Chinese row in PACK_LAYOUT; that button stays disabled unless ChinesePackOffered
// agrees.
constexpr int CHINESE_PACK = 6;
// Back takes the same right-aligned corner that Exit takes on the main menu.
constexpr ButtonLayout BACK_LAYOUT = {148, 149, 0, LIBRARY, LAUNCHER_WIDTH, 12, true};
constexpr int PACK_LEFT = 487;

bool EndsWithSeparator(std::u16string_view path)
{
    return !path.empty() && (path.back() == u'/' || path.back() == u'\\');
}

// A separator is added only when folder lacks one, so an empty folder gives "/" followed by the
// name.
std::u16string Joined(std::u16string_view folder, std::u16string_view name)
{
    std::u16string path(folder);
    if (!EndsWithSeparator(path))
        path += u'/';
    path += name;
    return path;
}

// A folder name the uninstall folder may be built from: one plain name below the disc folder.
bool IsPlainFolderName(std::u16string_view name)
{
    // A name containing ".." anywhere, even inside a longer name, is rejected as well.
    return !name.empty() && name.find(u'/') == std::u16string_view::npos &&
           name.find(u'\\') == std::u16string_view::npos && name.find(u"..") == std::u16string_view::npos;
}

// The language's name as the install prompt shows it: a text from the disc's table, cut so that the prompt stays
// narrower than the screen. A pair of surrogates is never split.
std::u16string BoundedLanguageName(std::u16string name)
{
    // Names within the limit are returned as they are.
    if (name.size() <= LANGUAGE_NAME_MAX)
        return name;
    std::size_t length = LANGUAGE_NAME_MAX;
    // If the cut would leave a high surrogate as the last unit, that unit goes too: with a limit
    // of 4 and a high surrogate at index 3, three units are kept.
    if (name[length - 1] >= 0xD800 && name[length - 1] <= 0xDBFF)
        --length;
    name.resize(length);
    return name;
}

LauncherRect Union(const LauncherRect& a, const LauncherRect& b)
{
    // An empty a, such as the zeroed m_Dirty after Paint, is replaced by b rather than stretched
    // to include the origin; Invalidate passes only non-empty b.
    if (a.right <= a.left || a.bottom <= a.top)
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

} // namespace

std::u16string_view LauncherProgramFile(std::u16string_view name)
{
    for (const ProgramFile& entry : PROGRAM_FILES) {
        if (EqualsAsciiNoCase(entry.name, name))
            return entry.file;
    }
    // Names not in PROGRAM_FILES pass through unchanged.
    return name;
}

bool ChinesePackOffered(bool windows2000OrLater, int dataLanguage)
{
    // Chinese is offered on Windows 2000 or later, and on any system whose data language is
    // already Chinese.
    return windows2000OrLater || dataLanguage == LAUNCHER_CHINESE;
}

// One 32-bit pixel per window pixel, zero-filled until the first Paint.
Launcher::Launcher() : m_Frame(static_cast<std::size_t>(LAUNCHER_WIDTH) * LAUNCHER_HEIGHT, 0) {}

Launcher::~Launcher()
{
    // Shutdown runs only if Start completed and no earlier DestroyLauncherWindow has already
    // cleared m_bRunning; the lock is released whenever Start took it, including when window
    // creation failed.
    if (m_bRunning)
        LauncherShutdown();
    if (m_bLocked)
        plat::ReleaseInstanceLock();
}

bool Launcher::Start()
{
    if (!plat::AcquireInstanceLock(INSTANCE_NAME))
        return false;
    m_bLocked = true;

    // Every other path is built from the disc folder, so it is given a trailing separator.
    m_DiscFolder = plat::FromUtf8(plat::GetCurrentFolder());
    if (!EndsWithSeparator(m_DiscFolder))
        m_DiscFolder += u'/';

    const LauncherLanguages detected = DetectLanguages(plat::SystemAnsiCodePage(), plat::UserLocaleLanguageName(),
                                                       plat::SystemLocaleLanguageName(), IsWindows2000OrLater());
    // The library bitmaps and titles come from the interface language's resource folder chosen
    // here.
    m_UiLanguage = SettleResourceLanguage(detected.ui, m_DiscFolder);
    m_ResourceFolder = m_DiscFolder + std::u16string(LanguageResourceFolder(m_UiLanguage)) + u'/';
    m_DataLanguage = detected.data;
    m_DataLanguageFolder = m_DiscFolder + std::u16string(LanguageFolderName(m_DataLanguage)) + u'/';
    // If the disc has no folder for the detected data language, English supplies both the
    // installer folder and the language key.
    if (!plat::IsDirectory(m_DataLanguageFolder)) {
        m_DataLanguage = LAUNCHER_ENGLISH;
        m_DataLanguageFolder = m_DiscFolder + std::u16string(LanguageFolderName(LAUNCHER_ENGLISH)) + u'/';
    }
    m_DataLanguageKey = LanguageStringKey(m_DataLanguage);

    // A missing string file is not fatal; it is only logged.
    if (!m_Strings.Load(m_DiscFolder + std::u16string(STRING_FILE)))
        plat::OutputDebugStringA("Dorvane: res_str.txt cannot be read; the built-in English texts stand in\n");
    // OnLauncherButton plays the click only when these bytes are non-empty.
    plat::ReadFileBytes(Joined(m_DiscFolder + std::u16string(OWN_RESOURCES), IntToWString(CLICK_SOUND_ID) + u".wav"),
                        m_ClickSound);
    // The buttons must exist before EnterMenuState, which calls into every main slot up to
    // MAIN_EXIT and every language slot without null checks.
    CreateLauncherButtons();
    EnterMenuState(MENU_MAIN);

    plat::WindowDesc desc;
    desc.title = LAUNCHER_TITLE;
    desc.width = LAUNCHER_WIDTH;
    desc.height = LAUNCHER_HEIGHT;
    desc.resizable = false;
    desc.maximizeBox = false;
    desc.centred = true;
    // The icon is set only when its bitmap loads; otherwise the window keeps the platform default.
    if (const LauncherBitmap icon = LoadOwnBitmap(ICON_ID)) {
        desc.iconWidth = icon->width;
        desc.iconHeight = icon->height;
        desc.iconPixels.assign(icon->pixels.begin(), icon->pixels.end());
    }
    // On failure LauncherShutdown frees buttons and strings while m_bRunning stays false, so the
    // destructor only releases the lock.
    if (!plat::CreateMainWindow(desc)) {
        LauncherShutdown();
        return false;
    }
    plat::AudioOpen();
    // m_bRunning must be set before the first Paint, which returns early while it is false.
    m_bRunning = true;
    InvalidateAll();
    Paint();
    return true;
}

// The loop ends when DestroyLauncherWindow clears m_bRunning (Quit, Exit, Play, a started
// uninstall) or when WaitEvent fails; in the second case the window is destroyed here. Paint after
// each event draws only if something was invalidated.
int Launcher::Run()
{
    plat::Event event;
    while (m_bRunning && plat::WaitEvent(event)) {
        HandleEvent(event);
        if (m_bRunning)
            Paint();
    }
    if (m_bRunning)
        DestroyLauncherWindow();
    return 0;
}

// Returns null when the file cannot be loaded; every caller treats null as having no picture.
LauncherBitmap Launcher::LoadOwnBitmap(int id) const
{
    auto bitmap = std::make_unique<RasterBitmap>();
    if (!LoadBitmapFile(Joined(m_DiscFolder + std::u16string(OWN_RESOURCES), IntToWString(id) + u".bmp"), *bitmap))
        return nullptr;
    return bitmap;
}

LauncherBitmap Launcher::LoadLibraryBitmap(int id) const
{
    auto bitmap = std::make_unique<RasterBitmap>();
    if (!LoadBitmapFile(m_ResourceFolder + IntToWString(id) + u".bmp", *bitmap))
        return nullptr;
    return bitmap;
}

// menu must be 0 or 1; out-of-range or empty slots give null, which LauncherOnMouseMove skips.
LauncherButton* Launcher::ButtonAt(int menu, int index)
{
    if (menu < 0 || menu > 1 || index < 0 || index >= LAUNCHER_BUTTONS)
        return nullptr;
    return m_Buttons[menu][index].get();
}

const LauncherButton* Launcher::GetButton(int menu, int index) const
{
    if (menu < 0 || menu > 1 || index < 0 || index >= LAUNCHER_BUTTONS)
        return nullptr;
    return m_Buttons[menu][index].get();
}

std::u16string Launcher::Text(std::u16string_view key) const
{
    return LauncherText(m_Strings, m_UiLanguage, key);
}

// Every slot is emptied first, so main slots past MAIN_EXIT stay null. Pack and Back buttons start
// disabled, and the main buttons' states here use m_bInstalled before any probe; EnterMenuState
// recomputes all of them.
void Launcher::CreateLauncherButtons()
{
    const auto make = [this](const ButtonLayout& layout) {
        auto button = std::make_unique<LauncherButton>();
        const auto load = [&](int id) { return layout.source == OWN ? LoadOwnBitmap(id) : LoadLibraryBitmap(id); };
        button->SetBitmap(0, load(layout.normal));
        button->SetBitmap(1, load(layout.hover));
        // Only pack buttons carry a third picture; every main layout has 0 here.
        if (layout.installed != 0)
            button->SetBitmap(2, load(layout.installed));
        if (layout.rightAligned)
            button->SetRightAligned(layout.x, layout.y);
        else
            button->SetPosition(layout.x, layout.y);
        return button;
    };
    for (auto& menu : m_Buttons) {
        for (auto& button : menu)
            button.reset();
    }
    // Pack i stands at LANGUAGE_TOP + LANGUAGE_STEP * i and takes its three pictures from the
    // launcher's own folder.
    for (int i = 0; i < LANGUAGE_PACKS; ++i) {
        const int id = PACK_LAYOUT[i].normal;
        m_Buttons[MENU_LANGUAGE][i] =
            make({id, id + 1, id + 2, OWN, PACK_LEFT, LANGUAGE_TOP + LANGUAGE_STEP * i, false});
        m_Buttons[MENU_LANGUAGE][i]->SetDisabled(true);
    }
    m_Buttons[MENU_LANGUAGE][LANGUAGE_BACK] = make(BACK_LAYOUT);
    m_Buttons[MENU_LANGUAGE][LANGUAGE_BACK]->SetDisabled(true);
    for (int i = 0; i <= MAIN_EXIT; ++i)
        m_Buttons[MENU_MAIN][i] = make(MAIN_LAYOUT[i]);
    m_Buttons[MENU_MAIN][MAIN_INSTALL]->SetDisabled(m_bInstalled);
    for (const int index : {MAIN_PLAY, MAIN_UNINSTALL, MAIN_LANGUAGE_PACKS})
        m_Buttons[MENU_MAIN][index]->SetDisabled(!m_bInstalled);
}

// Each entry probes again (the registry for the main menu, pack folders for the language menu),
// swaps background and title, and sets every button's disabled flag so only the current menu's
// buttons are enabled. It then redoes the hover test at the last pointer position and marks the
// whole window dirty.
void Launcher::EnterMenuState(int state)
{
    m_MenuState = state;
    m_Background.reset();
    m_Title.reset();
    if (state == MENU_MAIN) {
        ProbeInstallations();
        m_Background = LoadOwnBitmap(MAIN_BACKGROUND_ID);
        m_Title = LoadLibraryBitmap(MAIN_TITLE_ID);
    } else {
        ProbeLanguagePacks();
        m_Background = LoadOwnBitmap(LANGUAGE_BACKGROUND_ID);
        m_Title = LoadLibraryBitmap(LANGUAGE_TITLE_ID);
    }
    for (int i = 0; i <= MAIN_EXIT; ++i) {
        bool disabled = state != MENU_MAIN;
        // Install is off once installed; Uninstall also needs a usable uninstall folder; Play and
        // the packs need an installation.
        if (i == MAIN_INSTALL)
            disabled = disabled || m_bInstalled;
        else if (i == MAIN_UNINSTALL)
            disabled = disabled || !m_bInstalled || m_UninstallFolder.empty();
        else if (i == MAIN_PLAY || i == MAIN_LANGUAGE_PACKS)
            disabled = disabled || !m_bInstalled;
        m_Buttons[MENU_MAIN][i]->SetDisabled(disabled);
    }
    for (int i = 0; i < LAUNCHER_BUTTONS; ++i) {
        // The Chinese pack stays disabled even on the language menu when it is not offered.
        const bool offered = i != CHINESE_PACK || ChinesePackOffered(IsWindows2000OrLater(), m_DataLanguage);
        m_Buttons[MENU_LANGUAGE][i]->SetDisabled(state != MENU_LANGUAGE || !offered);
    }
    HitStoredPointer();
    InvalidateAll();
}

// The product counts as installed only if the registry names a path and the game's program file
// can be read there. m_UninstallFolder has no trailing separator; Joined adds one when it is used.
void Launcher::ProbeInstallations()
{
    m_bInstalled = false;
    m_UninstallFolder.clear();
    std::u16string path;
    if (!plat::RegGetString(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallPath", path))
        return;
    // The path is cut to INSTALL_PATH_MAX code units.
    m_InstallPath = path.substr(0, INSTALL_PATH_MAX);
    if (!plat::IsReadable(Joined(m_InstallPath, LauncherProgramFile(u"tessel.exe"))))
        return;
    m_bInstalled = true;
    std::u16string language;
    // The result is ignored: a missing value leaves language empty, which IsPlainFolderName
    // rejects, so Uninstall stays off.
    plat::RegGetString(plat::Hive::LocalMachine, REGISTRY_PRODUCT_KEY, u"InstallLang", language);
    language.resize(std::min(language.size(), INSTALL_LANG_MAX));
    // The value names a folder of the disc; anything that would lead elsewhere leaves Uninstall off.
    if (IsPlainFolderName(language))
        m_UninstallFolder = m_DiscFolder + language;
}

// A pack counts as installed when its data folder exists under the install path. Enablement is set
// again here because this also runs after a pack installer, outside EnterMenuState.
void Launcher::ProbeLanguagePacks()
{
    for (int i = 0; i < LANGUAGE_PACKS; ++i) {
        const bool installed = plat::IsDirectory(Joined(m_InstallPath, PACK_LAYOUT[i].dataFolder));
        m_Buttons[MENU_LANGUAGE][i]->SetInstalled(installed);
        const bool offered = i != CHINESE_PACK || ChinesePackOffered(IsWindows2000OrLater(), m_DataLanguage);
        m_Buttons[MENU_LANGUAGE][i]->SetDisabled(m_MenuState != MENU_LANGUAGE || !offered);
    }
}

// Stores the pointer for HitStoredPointer and recomputes the hovered index from scratch; with
// overlapping buttons the last hit wins. A language button that is not hovered shows its installed
// picture when its pack is present. Only buttons reporting a change are invalidated.
void Launcher::LauncherOnMouseMove(int x, int y)
{
    m_MouseX = x;
    m_MouseY = y;
    m_Hovered = -1;
    for (int i = 0; i < LAUNCHER_BUTTONS; ++i) {
        LauncherButton* const button = ButtonAt(m_MenuState, i);
        if (button == nullptr)
            continue;
        if (button->HitTest(x, y)) {
            m_Hovered = i;
            button->SetState(BUTTON_HOVER);
        } else {
            const bool installed = m_MenuState == MENU_LANGUAGE && button->IsInstalled();
            button->SetState(installed ? BUTTON_INSTALLED : BUTTON_NORMAL);
        }
        if (button->NeedsRedraw())
            Invalidate(button->GetRect());
    }
}

// After a menu change or a child program, no move event may arrive, so the press is dropped and
// hover is redone at the stored position.
void Launcher::HitStoredPointer()
{
    m_Hovered = -1;
    m_Pressed = -1;
    LauncherOnMouseMove(m_MouseX, m_MouseY);
}

void Launcher::HandleEvent(const plat::Event& event)
{
    switch (event.type) {
    case plat::EventType::Quit:
        DestroyLauncherWindow();
        break;
    case plat::EventType::MouseMove:
        LauncherOnMouseMove(event.x, event.y);
        break;
    case plat::EventType::ButtonDown:
    case plat::EventType::DoubleClick:
        // A double click counts as a press, so a quick second click still works; capture delivers
        // the release even outside the window.
        if (event.button == plat::BUTTON_LEFT) {
            plat::SetMouseCapture(true);
            m_Pressed = m_Hovered;
        }
        break;
    case plat::EventType::ButtonUp:
        if (event.button == plat::BUTTON_LEFT) {
            const int pressed = m_Pressed;
            m_Pressed = -1;
            plat::SetMouseCapture(false);
            // A click counts only when released over the enabled button it was pressed on.
            if (pressed >= 0 && pressed == m_Hovered)
                OnLauncherButton(pressed);
        }
        break;
    // Paint and Size redraw everything, since the dirty rectangle knows nothing of what the system
    // discarded.
    case plat::EventType::Paint:
    case plat::EventType::Size:
        InvalidateAll();
        break;
    default:
        break;
    }
}

// True only when the user chose OK; with ask false the box offers only OK.
bool Launcher::LauncherMessageBox(std::u16string_view text, bool ask) const
{
    const std::uint32_t flags = plat::MB_ICONINFORMATION | (ask ? plat::MB_OKCANCEL : plat::MB_OK);
    return plat::MessageBox(text, LAUNCHER_TITLE, flags) == plat::IDOK;
}

void Launcher::ShowError(std::u16string_view text) const
{
    plat::MessageBox(text, LAUNCHER_TITLE, plat::MB_OK | plat::MB_ICONERROR);
}

void Launcher::ShowStartFailure(std::u16string_view program) const
{
    ShowError(FillPrompt(Text(u"STR_START_FAILED"), program));
}

void Launcher::OnLauncherButton(int index)
{
    // The click sound plays for every dispatched click, before anything else happens.
    if (!m_ClickSound.empty())
        plat::AudioPlayClip(m_ClickSound.data(), m_ClickSound.size());
    if (m_MenuState == MENU_LANGUAGE) {
        if (index == LANGUAGE_BACK)
            EnterMenuState(MENU_MAIN);
        else if (index >= 0 && index < LANGUAGE_PACKS)
            OnLanguagePack(index);
        return;
    }
    switch (index) {
    case MAIN_INSTALL: {
        // The prompt names the data language, using the text under m_DataLanguageKey, bounded in
        // length.
        const std::u16string language = BoundedLanguageName(Text(m_DataLanguageKey));
        const std::u16string prompt = FillPrompt(Text(u"STR_INSTALL_PROMPT"), language);
        if (!LauncherMessageBox(prompt, true))
            return;
        const std::u16string program = m_DataLanguageFolder + std::u16string(LauncherProgramFile(u"install.exe"));
        // The installer runs while the launcher is minimized and waited on; EnterMenuState then
        // reads the registry again so that m_bInstalled reflects what the installer did.
        plat::MinimizeMainWindow();
        const int result = plat::SpawnAndWait(program, {std::u16string(CALLER_ARGUMENT)});
        EnterMenuState(MENU_MAIN);
        plat::RestoreMainWindow();
        HitStoredPointer();
        // Shown before a box stands over it: nothing paints the window while the box waits.
        Paint();
        // A negative result means the program could not be started; a non-zero exit, or no
        // installation found afterwards, counts as failure.
        if (result < 0)
            ShowStartFailure(program);
        else if (result != 0 || !m_bInstalled)
            ShowError(Text(u"STR_INSTALL_FAILED"));
        return;
    }
    case MAIN_UNINSTALL: {
        if (!LauncherMessageBox(Text(u"STR_UNINSTALL_PROMPT"), true))
            return;
        const std::u16string program = Joined(m_UninstallFolder, LauncherProgramFile(u"install.exe"));
        // The uninstaller runs with /X from the uninstall folder and the launcher closes without
        // waiting; Play below does the same from the install path.
        if (!plat::StartProcess(program, {u"/X"}, m_UninstallFolder)) {
            ShowStartFailure(program);
            return;
        }
        DestroyLauncherWindow();
        return;
    }
    case MAIN_PLAY: {
        const std::u16string program = Joined(m_InstallPath, LauncherProgramFile(u"tessel.exe"));
        if (!plat::StartProcess(program, {}, m_InstallPath)) {
            ShowStartFailure(program);
            return;
        }
        DestroyLauncherWindow();
        return;
    }
    case MAIN_LANGUAGE_PACKS:
        EnterMenuState(MENU_LANGUAGE);
        return;
    case MAIN_BROWSE:
        // On failure the message names the disc folder.
        if (!plat::OpenFolder(m_DiscFolder))
            ShowError(FillPrompt(Text(u"STR_OPEN_FAILED"), m_DiscFolder));
        return;
    case MAIN_EXIT:
        DestroyLauncherWindow();
        return;
    default:
        return;
    }
}

// index must lie below LANGUAGE_PACKS, which OnLauncherButton checks. Only the pack states are
// probed again afterwards; the menu stays on the language page. Any non-negative result, a
// non-zero exit included, brings the completion message.
void Launcher::OnLanguagePack(int index)
{
    const std::u16string program = m_DiscFolder + std::u16string(PACK_LAYOUT[index].discFolder) + u'/' +
                                   std::u16string(LauncherProgramFile(u"langpack.exe"));
    plat::MinimizeMainWindow();
    const int result = plat::SpawnAndWait(program, {std::u16string(CALLER_ARGUMENT)});
    ProbeLanguagePacks();
    plat::RestoreMainWindow();
    HitStoredPointer();
    InvalidateAll();
    Paint();
    // The completion is reported only when the pack's installer ran.
    if (result < 0)
        ShowStartFailure(program);
    else
        LauncherMessageBox(Text(u"STR_LANGINST_COMPLETE"), false);
}

void Launcher::DestroyLauncherWindow()
{
    // The window goes first, then the resources; clearing m_bRunning stops Run's loop and keeps
    // the destructor from shutting down again.
    plat::DestroyMainWindow();
    LauncherShutdown();
}

// Each button's bitmaps are released before the button is destroyed. The instance lock is kept
// here; only the destructor releases it.
void Launcher::LauncherShutdown()
{
    m_Background.reset();
    m_Title.reset();
    for (const int menu : {MENU_LANGUAGE, MENU_MAIN}) {
        for (auto& button : m_Buttons[menu]) {
            if (button)
                button->ReleaseBitmaps();
            button.reset();
        }
    }
    m_Strings.Clear();
    m_bRunning = false;
}

void Launcher::Invalidate(const LauncherRect& rect)
{
    // Clipped to the window first: a left edge of -10 becomes 0. Empty rectangles and rectangles
    // wholly outside are ignored.
    const LauncherRect clipped = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, LAUNCHER_WIDTH),
                                  std::min(rect.bottom, LAUNCHER_HEIGHT)};
    if (clipped.right > clipped.left && clipped.bottom > clipped.top)
        m_Dirty = Union(m_Dirty, clipped);
}

void Launcher::InvalidateAll()
{
    Invalidate({0, 0, LAUNCHER_WIDTH, LAUNCHER_HEIGHT});
}

// Copies without transparency, limited by both the clip rectangle and the bitmap's extent; clip
// must lie within the window, which Invalidate ensures for m_Dirty.
void Launcher::Blit(const RasterBitmap& bitmap, int left, int top, const LauncherRect& clip)
{
    const int x0 = std::max(left, clip.left);
    const int y0 = std::max(top, clip.top);
    const int x1 = std::min(left + bitmap.width, clip.right);
    const int y1 = std::min(top + bitmap.height, clip.bottom);
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x)
            m_Frame[static_cast<std::size_t>(y) * LAUNCHER_WIDTH + x] = bitmap.At(x - left, y - top);
    }
}

void Launcher::LauncherPaintBackground(const LauncherRect& rect)
{
    // Without a background the area is filled white; the title is drawn right-aligned at
    // TITLE_TOP.
    if (m_Background) {
        Blit(*m_Background, 0, 0, rect);
    } else {
        for (int y = rect.top; y < rect.bottom; ++y)
            std::fill_n(m_Frame.begin() + static_cast<std::ptrdiff_t>(y) * LAUNCHER_WIDTH + rect.left,
                        rect.right - rect.left, 0xFFFFFFu);
    }
    if (m_Title)
        Blit(*m_Title, LAUNCHER_WIDTH - m_Title->width, TITLE_TOP, rect);
}

void Launcher::LauncherPaintButtons(const LauncherRect& rect)
{
    // Only enabled buttons with a picture are drawn, and only if they changed or overlap rect.
    // Drawing is still clipped to rect, so a changed button's area must already have been
    // invalidated, as LauncherOnMouseMove does.
    for (auto& slot : m_Buttons[m_MenuState]) {
        LauncherButton* const button = slot.get();
        if (button == nullptr || !button->IsEnabled() || button->IsEmpty())
            continue;
        if (!button->NeedsRedraw() && !button->IntersectsRect(rect))
            continue;
        if (const RasterBitmap* bitmap = button->CurrentBitmap()) {
            const LauncherRect own = button->GetRect();
            Blit(*bitmap, own.left, own.top, rect);
        }
        button->MarkDrawn();
    }
}

void Launcher::Paint()
{
    if (!m_bRunning || m_Dirty.right <= m_Dirty.left || m_Dirty.bottom <= m_Dirty.top)
        return;
    // The dirty rectangle is taken and cleared before drawing, so anything invalidated later waits
    // for the next Paint.
    const LauncherRect rect = m_Dirty;
    m_Dirty = {};
    LauncherPaintBackground(rect);
    LauncherPaintButtons(rect);
    m_Present.resize(m_Frame.size());
    for (std::size_t i = 0; i < m_Frame.size(); ++i) {
        const std::uint32_t pixel = m_Frame[i];
        // Keeps the top 5, 6 and 5 bits of red, green and blue: 0xFFFFFF becomes 0xFFFF and
        // 0x00FF00 becomes 0x07E0. The pitch below is two bytes per pixel.
        m_Present[i] = static_cast<std::uint16_t>(((pixel >> 8) & 0xF800) | ((pixel >> 5) & 0x07E0) | ((pixel >> 3) & 0x1F));
    }
    plat::PresentFrame(m_Present.data(), LAUNCHER_WIDTH, LAUNCHER_HEIGHT, LAUNCHER_WIDTH * 2, plat::PixelFormat::Rgb565);
}

int RunLauncher()
{
    Launcher launcher;
    // A failed Start, such as a second instance, also returns 0.
    if (!launcher.Start())
        return 0;
    return launcher.Run();
}
