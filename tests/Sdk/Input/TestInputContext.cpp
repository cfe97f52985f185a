// Input contexts built from configuration nodes, named commands and command
// contexts.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Sdk/Common/Log.h"
#include "Sdk/Data/DataTree.h"
#include "Sdk/Input/InputContext.h"
#include "Sdk/Input/InputManager.h"

namespace {

using namespace Sdk;

constexpr unsigned kScanA = 0x1E;
constexpr unsigned kScanLCtrl = 0x1D;
constexpr unsigned kScanS = 0x1F;
constexpr unsigned kScanLeft = 0xCB;

std::unique_ptr<CDataTree> Parse(const std::string& xml) {
    std::unique_ptr<CDataTree> tree = CDataTree::ParseText(xml);
    EXPECT_NE(tree, nullptr) << xml;
    return tree;
}

class InputContext : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_manager.Init(nullptr, true));
        m_manager.SetLog(&m_log);
        m_pPad.reset(static_cast<CInputDevicePad*>(m_manager.CreateDevice(CInputDeviceInitPad(nullptr, 2))));
        ASSERT_NE(m_pPad, nullptr);
    }
    // Records every event of a command as text.
    void Watch(const std::string& command) {
        m_slots.push_back(std::make_unique<InputCommandSlot>());
        m_slots.back()->SetFunction([this, command](const InputCommandEvent& e) {
            std::string text = command + (e.IsPressed() ? " pressed" : e.IsReleased() ? " released" : " held");
            text += std::string(" ") + GetInputKeyName(e.GetKey());
            if (e.GetPadIndex() >= 0) text += " pad" + std::to_string(e.GetPadIndex());
            m_events.push_back(text);
        });
        ASSERT_TRUE(m_manager.GetCommands().Connect(command, m_slots.back().get()));
    }
    void Frame(CInputContext& context) {
        m_manager.Update(16);
        context.Update(16);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> out;
        out.swap(m_events);
        return out;
    }

    CLogOutputMemory m_memory;
    CLog m_log{&m_memory};
    CInputManager m_manager;
    std::unique_ptr<CInputDevicePad> m_pPad;
    std::vector<std::unique_ptr<InputCommandSlot>> m_slots;
    std::vector<std::string> m_events;
};

TEST_F(InputContext, BuildsFromANodeAndFiresItsCommands) {
    auto tree = Parse(
        "<Contexts><Match>"
        "<Select>MOUSE_LEFT | PAD_A@2</Select>"
        "<Save>KEY_LCONTROL + KEY_S</Save>"
        "<Jump>Pressed:KEY_A</Jump>"
        "<Land>Released:KEY_A</Land>"
        "<Jump>PAD_B</Jump>"
        "</Match></Contexts>");
    CDataTree* node = tree->FindChild("Match");
    CInputContext context;
    ASSERT_TRUE(context.Init(node, &m_manager));
    EXPECT_EQ(context.GetName(), "Match");
    EXPECT_EQ(context.GetBindingCount(), 6u);
    EXPECT_TRUE(m_manager.GetCommands().HasCommand("select"));
    for (const char* command : {"Select", "Save", "Jump", "Land"}) Watch(command);

    // Disabled at first: nothing fires.
    EXPECT_FALSE(context.IsEnabled());
    m_manager.OnKeyDown(kScanA);
    Frame(context);
    EXPECT_TRUE(Take().empty());
    m_manager.OnKeyUp(kScanA);
    Frame(context);

    context.Enable();
    m_manager.OnKeyDown(kScanA);
    Frame(context);
    EXPECT_EQ(Take(), std::vector<std::string>{"Jump pressed KEY_A"});
    Frame(context); // held: nothing new
    EXPECT_TRUE(Take().empty());
    m_manager.OnKeyUp(kScanA);
    Frame(context);
    EXPECT_EQ(Take(), std::vector<std::string>{"Land released KEY_A"});

    // A combination: ctrl first, then S; S alone does nothing.
    m_manager.OnKeyDown(kScanS);
    Frame(context);
    m_manager.OnKeyUp(kScanS);
    Frame(context);
    EXPECT_TRUE(Take().empty());
    m_manager.OnKeyDown(kScanLCtrl);
    Frame(context);
    m_manager.OnKeyDown(kScanS);
    Frame(context);
    m_manager.OnKeyUp(kScanLCtrl);
    Frame(context);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Save pressed KEY_S", "Save released KEY_LCONTROL"}));
    m_manager.OnKeyUp(kScanS);

    // A tap inside one frame still gives both events.
    m_manager.OnMouseButtonDown(1);
    m_manager.OnMouseButtonUp(1);
    Frame(context);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Select pressed MOUSE_0", "Select released MOUSE_0"}));

    // Pad keys: "@2" answers to pad 2 only; the event tells the pad.
    m_pPad->SetKey(PAD_A, true);
    m_pPad->SetKey(PAD_B, true);
    Frame(context);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Select pressed PAD_A pad2", "Jump pressed PAD_B pad2"}));
}

TEST_F(InputContext, ContinuousBindingsFireEachStepWhileHeld) {
    auto tree = Parse("<Camera><TranslateLeft>Continuous:KEY_LEFT</TranslateLeft></Camera>");
    CInputContext context;
    ASSERT_TRUE(context.Init(tree.get(), &m_manager));
    context.SetEnabled(true);
    Watch("TranslateLeft");
    m_manager.OnKeyDown(kScanLeft);
    Frame(context);
    context.Process(50);
    context.Process(50);
    m_manager.OnKeyUp(kScanLeft);
    Frame(context);
    context.Process(50);
    EXPECT_EQ(Take(), (std::vector<std::string>{"TranslateLeft pressed KEY_LEFT", "TranslateLeft held KEY_LEFT",
                                                "TranslateLeft held KEY_LEFT", "TranslateLeft released KEY_LEFT"}));
}

TEST_F(InputContext, BadBindingsFailWithALogLine) {
    const char* bad[] = {
        "<C><Fire>KEY_NOPE</Fire></C>",          // unknown key
        "<C><Fire></Fire></C>",                  // no keys
        "<C><Fire>KEY_A |</Fire></C>",           // empty alternative
        "<C><Fire>Sometimes:KEY_A</Fire></C>",   // unknown mode
        "<C><Fire>KEY_A@1</Fire></C>",           // pad number on a keyboard key
        "<C><Fire>PAD_A@7</Fire></C>",           // no pad 7
        "<C><Fire>KEY_A+KEY_B+KEY_C+KEY_D+KEY_E</Fire></C>", // too many keys
        "<C><Ok>KEY_A</Ok><Fire>KEY_A+</Fire></C>",          // one bad binding spoils the context
    };
    for (const char* xml : bad) {
        m_memory.Clear();
        auto tree = Parse(xml);
        CInputContext context;
        EXPECT_FALSE(context.Init(tree.get(), &m_manager)) << xml;
        EXPECT_EQ(context.GetBindingCount(), 0u);
        ASSERT_EQ(m_memory.GetLines().size(), 1u) << xml;
        EXPECT_EQ(m_memory.GetLines()[0].rfind("Bad input binding in context 'C' : Fire = '", 0), 0u)
            << m_memory.GetLines()[0];
    }
    CInputContext context;
    EXPECT_FALSE(context.Init(nullptr, &m_manager));
    auto tree = Parse("<C><Fire>KEY_A</Fire></C>");
    EXPECT_FALSE(context.Init(tree.get(), nullptr));
}

TEST_F(InputContext, EnableCount) {
    auto tree = Parse("<C><Fire>KEY_A</Fire></C>");
    CInputContext context;
    ASSERT_TRUE(context.Init(tree.get(), &m_manager));
    Watch("Fire");
    EXPECT_EQ(context.GetEnableCount(), 0);
    context.Disable();
    EXPECT_EQ(context.GetEnableCount(), 0) << "never below 0";
    context.Enable();
    context.Enable();
    context.Disable();
    EXPECT_TRUE(context.IsEnabled());
    EXPECT_EQ(context.GetEnableCount(), 1);
    context.Disable();
    EXPECT_FALSE(context.IsEnabled());
    // The flag form: on is one, off is zero, whatever the count was.
    context.SetEnabled(true);
    context.SetEnabled(true);
    EXPECT_EQ(context.GetEnableCount(), 1);
    context.Enable();
    context.SetEnabled(false);
    EXPECT_EQ(context.GetEnableCount(), 0);

    // Disabling while a key is held forgets it without firing; it fires
    // again on its next press once enabled.
    context.Enable();
    m_manager.OnKeyDown(kScanA);
    Frame(context);
    context.Disable();
    m_manager.OnKeyUp(kScanA);
    Frame(context);
    context.Enable();
    Frame(context);
    m_manager.OnKeyDown(kScanA);
    Frame(context);
    EXPECT_EQ(Take(), (std::vector<std::string>{"Fire pressed KEY_A", "Fire pressed KEY_A"}));
}

TEST_F(InputContext, CommandMapCreatesOnFirstUseAndDisconnects) {
    CInputCommandMap& commands = m_manager.GetCommands();
    int calls = 0;
    InputCommandSlot a, b;
    a.SetFunction([&](const InputCommandEvent&) { ++calls; });
    b.SetFunction([&](const InputCommandEvent&) { calls += 10; });
    EXPECT_FALSE(commands.HasCommand("ToggleRendererDebugGui"));
    EXPECT_TRUE(commands.Connect("ToggleRendererDebugGui", &a));
    EXPECT_TRUE(commands.Connect("togglerendererdebuggui", &b));
    EXPECT_FALSE(commands.Connect("ToggleRendererDebugGui", &a)) << "already connected";
    EXPECT_FALSE(commands.Connect("X", nullptr));
    commands.Fire("ToggleRendererDebugGui", InputCommandEvent());
    EXPECT_EQ(calls, 11);
    EXPECT_TRUE(commands.Disconnect("ToggleRendererDebugGui", &a));
    EXPECT_FALSE(commands.Disconnect("ToggleRendererDebugGui", &a));
    commands.Fire("ToggleRendererDebugGui", InputCommandEvent());
    EXPECT_EQ(calls, 21);
    EXPECT_TRUE(commands.Disconnect("ToggleRendererDebugGui")); // every slot
    EXPECT_FALSE(b.IsConnected());
    EXPECT_FALSE(commands.Disconnect("Unknown"));
}

TEST_F(InputContext, CommandContextBindsKnownNamesOnce) {
    auto tree = Parse("<C><TranslateLeft>KEY_LEFT</TranslateLeft><Select>MOUSE_LEFT</Select></C>");
    CInputContext context;
    ASSERT_TRUE(context.Init(tree.get(), &m_manager));
    context.Enable();

    CInputCommandContext bindings;
    EXPECT_FALSE(bindings.Bind("TranslateLeft", [](const InputCommandEvent&) {})) << "not initialised";
    EXPECT_FALSE(bindings.Init(static_cast<CInputManager*>(nullptr)));
    ASSERT_TRUE(bindings.Init(&m_manager));
    int left = 0, select = 0;
    EXPECT_TRUE(bindings.Bind("TranslateLeft", [&](const InputCommandEvent& e) { left += e.IsPressed(); }));
    EXPECT_FALSE(bindings.Bind("TranslateLeft", [&](const InputCommandEvent&) {})) << "bound already";
    EXPECT_FALSE(bindings.Connect("Unknown", [&](const InputCommandEvent&) {})) << "not defined";
    EXPECT_TRUE(bindings.Connect("Select", [&](const InputCommandEvent& e) { select += e.IsPressed(); }));
    EXPECT_EQ(bindings.GetBindingCount(), 2u);

    m_manager.OnKeyDown(kScanLeft);
    m_manager.OnMouseButtonDown(1);
    Frame(context);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(select, 1);

    bindings.DisconnectAll();
    m_manager.OnKeyUp(kScanLeft);
    m_manager.OnMouseButtonUp(1);
    Frame(context);
    m_manager.OnKeyDown(kScanLeft);
    Frame(context);
    EXPECT_EQ(left, 1) << "unbound";
    EXPECT_TRUE(bindings.Bind("TranslateLeft", [&](const InputCommandEvent&) {})) << "free again";
    bindings.Release();
    EXPECT_FALSE(bindings.IsInitialized());
}

TEST_F(InputContext, ThinBindingForms) {
    auto tree = Parse("<C><ToggleFullscreen>KEY_LMENU+KEY_RETURN</ToggleFullscreen><Pick>KEY_A</Pick></C>");
    CInputContext context;
    ASSERT_TRUE(context.Init(tree.get(), &m_manager));
    context.Enable();

    struct SProbe {
        std::vector<bool> states;
        std::vector<CInputDevice*> devices;
    } probe;
    CInputActionSet actions;
    ASSERT_TRUE(actions.Init(&m_manager));
    ASSERT_TRUE(actions.Bind("Pick", &probe, [](void* o, bool pressed) {
        static_cast<SProbe*>(o)->states.push_back(pressed);
    }));
    CInputBindings bindings;
    ASSERT_TRUE(bindings.Init(&m_manager));
    CInputBindings::SCallback callback;
    callback.m_pObject = &probe;
    callback.m_pfnCallback = [](void* o, CInputDevice* device) { static_cast<SProbe*>(o)->devices.push_back(device); };
    ASSERT_TRUE(bindings.BindAction("ToggleFullscreen", callback));
    EXPECT_FALSE(bindings.BindAction("ToggleFullscreen", callback));

    m_manager.OnKeyDown(kScanA);
    m_manager.OnKeyDown(0x38); // left alt
    m_manager.OnKeyDown(0x1C); // return
    Frame(context);
    m_manager.OnKeyUp(kScanA);
    m_manager.OnKeyUp(0x1C);
    Frame(context);
    EXPECT_EQ(probe.states, (std::vector<bool>{true, false}));
    ASSERT_EQ(probe.devices.size(), 1u) << "only the press";
    ASSERT_NE(probe.devices[0], nullptr);
    EXPECT_TRUE(probe.devices[0]->IsKeyDown(KEY_LMENU)) << "the keyboard fired it";
    EXPECT_TRUE(bindings.UnbindAction("ToggleFullscreen"));
    EXPECT_FALSE(bindings.UnbindAction("ToggleFullscreen"));
}

TEST(InputContextParse, BindingTexts) {
    std::vector<CInputContext::SBinding> out;
    ASSERT_TRUE(CInputContext::ParseBinding(" continuous : key_left + PAD_LSTICK_LEFT@3 |MOUSE_RIGHT ", out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].m_eMode, CInputContext::MODE_CONTINUOUS);
    ASSERT_EQ(out[0].m_keys.size(), 2u);
    EXPECT_EQ(out[0].m_keys[0].m_eKey, KEY_LEFT);
    EXPECT_EQ(out[0].m_keys[0].m_iPad, -1);
    EXPECT_EQ(out[0].m_keys[1].m_eKey, PAD_LSTICK_LEFT);
    EXPECT_EQ(out[0].m_keys[1].m_iPad, 3);
    EXPECT_EQ(out[1].m_eMode, CInputContext::MODE_CHANGED);
    EXPECT_EQ(out[1].m_keys[0].m_eKey, MOUSE_RIGHT);
    EXPECT_FALSE(CInputContext::ParseBinding("KEY_A+", out));
    EXPECT_EQ(out.size(), 2u) << "a bad text adds nothing";
}

} // namespace
