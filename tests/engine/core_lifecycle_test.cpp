#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/World.h"

using namespace engine;

namespace {

std::vector<std::string>* g_calls = nullptr;

class Recorder : public Component {
public:
    std::string tag;
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }
    void OnApplicationPause(bool p) override { Log(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Log("Quit"); }

private:
    void Log(const std::string& what) { if (g_calls) g_calls->push_back(tag + what); }
};

class CoreLifecycle : public ::testing::Test {
protected:
    void SetUp() override { g_calls = &calls; }
    void TearDown() override { g_calls = nullptr; }
    void Frame() { world.Tick(1.0 / 60); }
    std::vector<std::string> calls;
    World world;
};

TEST_F(CoreLifecycle, CallsInDocumentedOrderAcrossFrames) {
    auto* go = GameObject::Create("A");
    go->AddComponent<Recorder>();
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    Frame();
    Frame();
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable", "Start", "Update", "LateUpdate", "Update",
                                               "LateUpdate"}));
    calls.clear();
    world.SetPaused(true);
    world.SetPaused(false);
    world.Quit();
    EXPECT_EQ(calls, (std::vector<std::string>{"Pause", "Resume", "Quit"}));
}

TEST_F(CoreLifecycle, InactiveObjectDefersAwakeUntilActivated) {
    auto* go = GameObject::Create("A");
    go->SetActive(false);
    go->AddComponent<Recorder>();
    Frame();
    EXPECT_TRUE(calls.empty());
    go->SetActive(true);
    EXPECT_EQ(calls, (std::vector<std::string>{"Awake", "OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(calls.back(), "OnDisable");
}

TEST_F(CoreLifecycle, TemplateAwakesAfterAllComponentsExist) {
    struct Needs : Component {
        bool sawPeer = false;
        void Awake() override { sawPeer = GetComponent<Recorder>() != nullptr; }
    };
    auto recipe = Template::Make("Thing", [](GameObject& root) {
        root.AddComponent<Needs>();
        root.AddComponent<Recorder>()->tag = "r.";
    });
    GameObject* made = Instantiate(recipe);
    EXPECT_EQ(made->name(), "Thing");
    EXPECT_TRUE(made->GetComponent<Needs>()->sawPeer);
    GameObject* copy = Instantiate(made);
    EXPECT_NE(copy, made);
    EXPECT_NE(copy->GetComponent<Recorder>(), nullptr);
}

TEST_F(CoreLifecycle, DestroyTakesEffectAtEndOfFrameAndWeakRefsReadNone) {
    auto* parent = GameObject::Create("Parent");
    auto* child = GameObject::Create("Child", &parent->transform());
    Ref<Recorder> rec = child->AddComponent<Recorder>();
    Ref<GameObject> parentRef = parent;
    Frame();
    calls.clear();

    struct Killer : Component {
        GameObject* victim = nullptr;
        bool reachableUntilEndOfFrame = false;
        void Update() override {
            Destroy(victim);
            reachableUntilEndOfFrame = GameObject::Find("Parent/Child") != nullptr;
        }
    };
    auto* killer = GameObject::Create("Killer")->AddComponent<Killer>();
    killer->victim = parent;
    Frame();
    EXPECT_TRUE(killer->reachableUntilEndOfFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(rec);
    EXPECT_EQ(calls.back(), "OnDestroy");
    EXPECT_EQ(GameObject::Find("Parent"), nullptr);
}

TEST_F(CoreLifecycle, FindsByPathAndType) {
    auto* root = GameObject::Create("Root");
    auto* child = GameObject::Create("Child", &root->transform());
    auto* button = GameObject::Create("Button", &child->transform());
    button->AddComponent<Recorder>();
    EXPECT_EQ(GameObject::Find("Root/Child/Button"), button);
    EXPECT_EQ(FindObjectOfType<Recorder>(), button->GetComponent<Recorder>());
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), button->GetComponent<Recorder>());
    child->SetActive(false);
    EXPECT_EQ(GameObject::Find("Root/Child/Button"), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(CoreLifecycle, PersistentObjectsSurviveSceneLoads) {
    int builds = 0;
    world.RegisterScene("One", {nullptr, [&] { ++builds; GameObject::Create("Local"); }});
    world.RegisterScene("Two", {nullptr, [&] { ++builds; }});
    world.LoadSceneImmediately("One");
    auto* keeper = GameObject::Create("Keeper");
    DontDestroyOnLoad(keeper);
    auto* kid = GameObject::Create("Kid", &keeper->transform());
    world.LoadScene("Two");
    EXPECT_EQ(world.activeSceneName(), "One");  // a load happens at the end of the frame
    Frame();
    EXPECT_EQ(world.activeSceneName(), "Two");
    EXPECT_EQ(builds, 2);
    EXPECT_EQ(GameObject::Find("Local"), nullptr);
    EXPECT_EQ(GameObject::Find("Keeper/Kid"), kid);
}

TEST_F(CoreLifecycle, BackgroundLoadHoldsAtNinetyPercentUntilActivationAllowed) {
    world.RegisterScene("Next", {[] {}, [] { GameObject::Create("Built"); }});
    auto op = world.LoadSceneAsync("Next");
    op->allowSceneActivation = false;
    // The preload runs on a worker thread; frames go on until it reports.
    for (int i = 0; i < 1000000 && op->progress() < 0.9f; ++i) { Frame(); std::this_thread::yield(); }
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Built"), nullptr);
    op->allowSceneActivation = true;
    Frame();
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.f);
    EXPECT_NE(GameObject::Find("Built"), nullptr);
}

TEST_F(CoreLifecycle, TransformsConvertBetweenLocalAndWorld) {
    auto* parent = GameObject::Create("P");
    parent->transform().SetLocalPosition({10, 0});
    parent->transform().SetLocalRotation(90);
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = GameObject::Create("C", &parent->transform());
    child->transform().SetLocalPosition({1, 0});
    Vec3 w = child->transform().position();
    EXPECT_NEAR(w.x, 10, 1e-4);
    EXPECT_NEAR(w.y, 2, 1e-4);
    child->transform().SetPosition({0, 0});
    Vec2 back = parent->transform().TransformPoint(child->transform().localPosition().xy());
    EXPECT_NEAR(back.x, 0, 1e-4);
    EXPECT_NEAR(back.y, 0, 1e-4);
    child->transform().SetParent(nullptr, true);
    EXPECT_NEAR(child->transform().position().x, 0, 1e-4);
    EXPECT_NEAR(child->transform().lossyScale().x, 2, 1e-4);
}

TEST_F(CoreLifecycle, RectLayoutFollowsAnchorsAndPivot) {
    auto* canvas = GameObject::Create("Canvas");
    canvas->transform().SetRootRectSize({1000, 2000});
    auto* panel = GameObject::Create("Panel", &canvas->transform());
    panel->transform().SetAnchors({0, 0}, {1, 0.5f});  // bottom half, stretched
    panel->transform().SetSizeDelta({-100, 0});
    panel->transform().SetPivot({0.5f, 0.5f});
    Rect r = panel->transform().rect();
    EXPECT_FLOAT_EQ(r.width, 900);
    EXPECT_FLOAT_EQ(r.height, 1000);
    EXPECT_FLOAT_EQ(panel->transform().localPosition().y, -500);  // centre of the bottom half
    panel->transform().SetLocalPosition({0, 0});
    EXPECT_FLOAT_EQ(panel->transform().anchoredPosition().y, 500);
}

}  // namespace
