#include <gtest/gtest.h>

#include "Sdk/Data/DataTree.h"

using Sdk::CAny;
using Sdk::CDataTree;

namespace {

// Game
//   Renderer
//     Fog        Depth=0.5  Color=(0.1,0.2,0.3)
//     Gb         MultiSampling=4
//   Team         Name=first
//   team         Name=second
//   Team         Name=third
//   Deep / Deeper / Deepest / Leaf=found
CDataTree MakeTree() {
    CDataTree root("Game");
    CDataTree* renderer = root.CreateChild("Renderer");
    CDataTree* fog = renderer->CreateChild("Fog");
    fog->CreateChild("Depth", CAny("0.5"));
    fog->CreateChild("Color", CAny("(0.1,0.2,0.3)"));
    renderer->CreateChild("Gb")->CreateChild("MultiSampling", CAny(4));
    root.CreateChild("Team")->CreateChild("Name", CAny("first"));
    root.CreateChild("team")->CreateChild("Name", CAny("second"));
    root.CreateChild("Team")->CreateChild("Name", CAny("third"));
    root.CreateChild("Deep")->CreateChild("Deeper")->CreateChild("Deepest")->CreateChild("Leaf", CAny("found"));
    return root;
}

std::string NameOf(const CDataTree* node) { return node ? node->GetChildString("Name", "?") : "null"; }

} // namespace

TEST(DataTree, NewNodeIsEmpty) {
    CDataTree node;
    EXPECT_EQ(node.GetName(), "");
    EXPECT_EQ(node.GetValueString(), "");
    EXPECT_EQ(node.GetChildCount(), 0u);
    EXPECT_EQ(node.GetChild(0), nullptr);
}

TEST(DataTree, FindChildLookups) {
    CDataTree tree = MakeTree();
    struct Case {
        const char* path;
        int index;
        const char* expectedName; // null: no node
    };
    const Case cases[] = {
        {"renderer", 0, "Renderer"},
        {"RENDERER/fog/DEPTH", 0, "Depth"},
        {"Renderer/Gb/MultiSampling", 0, "MultiSampling"},
        {"/Renderer//Fog/", 0, "Fog"},  // empty elements are skipped
        {"Renderer/Fog/Missing", 0, nullptr},
        {"Missing/Fog", 0, nullptr},
        {"Renderer", 1, nullptr},
        {"Renderer", -1, nullptr},
        {"Deep/Deeper/Deepest/Leaf", 0, "Leaf"},
    };
    for (const Case& c : cases) {
        const CDataTree* node = tree.FindChild(c.path, c.index);
        if (!c.expectedName) {
            EXPECT_EQ(node, nullptr) << c.path;
        } else {
            ASSERT_NE(node, nullptr) << c.path;
            EXPECT_EQ(node->GetName(), c.expectedName) << c.path;
        }
    }
}

TEST(DataTree, NamesakeIndexAppliesToTheLastElementOnly) {
    CDataTree tree = MakeTree();
    EXPECT_EQ(NameOf(tree.FindChild("Team", 0)), "first");
    EXPECT_EQ(NameOf(tree.FindChild("TEAM", 1)), "second"); // case-insensitive namesakes
    EXPECT_EQ(NameOf(tree.FindChild("team", 2)), "third");
    EXPECT_EQ(tree.FindChild("Team", 3), nullptr);
    // Earlier elements take the first namesake: "Team/Name" at index 1 looks in the first team.
    EXPECT_EQ(tree.FindChild("Team/Name", 1), nullptr);
    EXPECT_EQ(tree.CountChildren("Team"), 3u);
    EXPECT_EQ(tree.CountChildren("Renderer/Fog"), 1u);
    EXPECT_TRUE(tree.HasChild("renderer/gb"));
    EXPECT_FALSE(tree.HasChild("Gb"));

    std::vector<CDataTree*> teams;
    EXPECT_EQ(tree.FindChildren("team", teams), 3u);
    ASSERT_EQ(teams.size(), 3u);
    EXPECT_EQ(NameOf(teams[2]), "third");
}

TEST(DataTree, LookupNeverCreatesButCreatingFormsDo) {
    CDataTree tree = MakeTree();
    const size_t before = tree.GetChildCount();
    EXPECT_EQ(tree.FindChildPath("Net/Login/Name"), nullptr); // lookup only by default
    EXPECT_EQ(tree.GetChildCount(), before);

    CDataTree* created = tree.FindChildPath("Net/Login/Name", 0, true);
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetValueString(), "");
    EXPECT_EQ(tree.GetChildCount(), before + 1);
    EXPECT_EQ(tree.FindChild("net/login/name"), created);
    // An existing path is found, not duplicated.
    EXPECT_EQ(tree.FindOrCreateChildPath("NET/Login/Name"), created);
    EXPECT_EQ(tree.GetChildCount(), before + 1);

    // Renderer exists: Shadows is appended after its children.
    CDataTree* shadows = tree.GetOrCreateChild("Renderer", "Shadows", "Quality");
    EXPECT_EQ(tree.FindChild("Renderer")->GetChild(2)->GetName(), "Shadows");
    EXPECT_EQ(tree.FindChild("Renderer/Shadows/Quality"), shadows);

    // A missing namesake index is filled up so that the same lookup finds it next time.
    CDataTree* third = tree.GetOrCreateChild("Slot", 2);
    EXPECT_EQ(tree.CountChildren("Slot"), 3u);
    EXPECT_EQ(tree.FindChild("Slot", 2), third);
    EXPECT_EQ(tree.GetOrCreateChild("Slot", -1), nullptr);
}

TEST(DataTree, ChainedAndDeepLookups) {
    CDataTree tree = MakeTree();
    EXPECT_EQ(tree.FindGrandChild("Renderer", "Fog/Depth")->GetValueString(), "0.5");
    EXPECT_EQ(tree.FindGrandChild("Missing", "Fog"), nullptr);
    EXPECT_EQ(tree.FindChildAtDepth3("Renderer", "Gb", "MultiSampling")->GetValueInt32(), 4);
    EXPECT_EQ(tree.FindChildAtDepth3("Renderer", "Missing", "MultiSampling"), nullptr);
    EXPECT_EQ(tree.FindChildAtDepth4("Deep", "Deeper", "Deepest", "Leaf")->GetValueString(), "found");
    EXPECT_EQ(tree.FindChildAtDepth4("Deep", "Deeper", "Deepest", "Leaf", 1), nullptr);

    // The shared empty node lets lookups chain without null tests.
    const CDataTree* empty = tree.FindChildOrEmpty("Nothing");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->FindChildOrEmpty("More")->FindChild("x"), nullptr);
    EXPECT_EQ(empty, &CDataTree::GetEmpty());

    EXPECT_EQ(CDataTree::FindChildOf(static_cast<const CDataTree*>(nullptr), "x"), nullptr);
}

TEST(DataTree, FindDescendantTriesOwnChildrenBeforeSubtrees) {
    CDataTree tree("root");
    CDataTree* a = tree.CreateChild("A");
    a->CreateChild("Key", CAny("deep-in-A"));
    tree.CreateChild("B")->CreateChild("Key", CAny("deep-in-B"));
    EXPECT_EQ(tree.FindDescendant("Key")->GetValueString(), "deep-in-A");
    tree.CreateChild("Key", CAny("direct"));
    EXPECT_EQ(tree.FindDescendant("Key")->GetValueString(), "direct");
    EXPECT_EQ(tree.FindDescendant("Nope"), nullptr);
}

TEST(DataTree, RemoveChildForms) {
    CDataTree tree = MakeTree();
    EXPECT_TRUE(tree.RemoveChild("TEAM", 1));
    EXPECT_EQ(NameOf(tree.FindChild("Team", 1)), "third");
    EXPECT_FALSE(tree.RemoveChild("Team", 5));
    EXPECT_FALSE(tree.RemoveChild("Renderer/Fog")); // names are not split at "/"

    CDataTree* fog = tree.FindChild("Renderer/Fog");
    EXPECT_FALSE(tree.RemoveChild(fog)); // not a direct child
    EXPECT_TRUE(tree.FindChild("Renderer")->RemoveChild(fog));
    EXPECT_EQ(tree.FindChild("Renderer/Fog"), nullptr);
    EXPECT_EQ(tree.FindChild("Renderer")->GetChild(0)->GetName(), "Gb");

    tree.DeleteChildren();
    EXPECT_EQ(tree.GetChildCount(), 0u);
    EXPECT_EQ(tree.GetName(), "Game");
}

TEST(DataTree, CopiesAreDeepAndIndependent) {
    CDataTree tree = MakeTree();
    CDataTree copy = tree;
    copy.FindChild("Renderer/Fog/Depth")->GetValue().SetString("9");
    copy.Rename("Copy");
    EXPECT_EQ(tree.GetChildString("Renderer/Fog/Depth", ""), "0.5");
    EXPECT_EQ(copy.GetChildString("Renderer/Fog/Depth", ""), "9");
    EXPECT_EQ(tree.GetName(), "Game");

    // Assigning a subtree of itself to a node is safe.
    copy = *copy.FindChild("Renderer");
    EXPECT_EQ(copy.GetName(), "Renderer");
    EXPECT_EQ(copy.GetChildString("Fog/Depth", ""), "9");

    CDataTree other("Other", CAny(7));
    other.CopyValueFrom(*tree.FindChild("Renderer/Gb/MultiSampling"));
    EXPECT_EQ(other.GetValueInt32(), 4);
    EXPECT_EQ(other.GetName(), "Other");

    auto detached = tree.DetachChild(tree.FindChild("Deep"));
    ASSERT_NE(detached, nullptr);
    EXPECT_EQ(tree.FindChild("Deep"), nullptr);
    EXPECT_EQ(detached->GetChildString("Deeper/Deepest/Leaf", ""), "found");
}

TEST(DataTree, GettersWithDefaults) {
    CDataTree node;
    node.CreateChild("Text", CAny("hello"));
    node.CreateChild("Float", CAny("0.5"));
    node.CreateChild("FloatValue")->GetValue().SetFloat(2.0f);
    node.CreateChild("Int", CAny("12abc"));
    node.CreateChild("Negative", CAny("-1"));
    node.CreateChild("Bool", CAny("1"));
    node.CreateChild("True", CAny("true")); // not a number: false
    node.CreateChild("Pair", CAny("(640,480)"));
    node.CreateChild("Plain", CAny("5"));
    node.CreateChild("Range", CAny("(1, 18)"));
    node.CreateChild("Vector", CAny("(1.5,0,-2)"));
    node.CreateChild("Colour", CAny("(0.1,0.2,0.3,0.4)"));
    node.CreateChild("List", CAny("(4,2,(6,7),6)"));

    EXPECT_EQ(node.GetChildString("Text", "d"), "hello");
    EXPECT_EQ(node.GetChildString("Missing", "d"), "d");
    EXPECT_EQ(node.GetChildStringOrEmpty("Missing"), "");
    EXPECT_EQ(node.GetChildStringOrEmpty("FloatValue"), "2."); // float text keeps its point

    EXPECT_FLOAT_EQ(node.GetChildFloat("Float", 2.0f), 0.5f);
    EXPECT_FLOAT_EQ(node.GetChildFloat("Depth", 2.0f), 2.0f);
    EXPECT_FLOAT_EQ(node.GetChildFloatOrZero("Missing"), 0.0f);
    EXPECT_EQ(node.GetChildInt("Int", 3), 12);
    EXPECT_EQ(node.GetChildInt("Missing", 3), 3);
    EXPECT_EQ(node.GetChildIntOrZero("Missing"), 0);
    EXPECT_EQ(node.GetChildUInt("Negative"), 4294967295u);
    EXPECT_EQ(node.GetUInt32At("Missing"), 0u);
    EXPECT_EQ(node.GetChildUInt16("Int"), 12u);
    EXPECT_TRUE(node.GetChildBool("Bool"));
    EXPECT_FALSE(node.GetChildBool("True"));
    EXPECT_FALSE(node.GetChildBool("Missing"));
    EXPECT_TRUE(node.GetChildBool("Missing", true));

    EXPECT_EQ(node.GetChildIntPair("Pair"), Sdk::CIntPair(640, 480));
    EXPECT_EQ(node.GetChildIntPair("Plain"), Sdk::CIntPair(0, 0)); // no list: zeros
    EXPECT_EQ(node.GetChildIntPair("Missing", {7, 8}), Sdk::CIntPair(7, 8));
    EXPECT_EQ(node.GetChildRange("Range"), Sdk::CIntPair(1, 18));
    EXPECT_EQ(node.GetChildRange("Plain"), Sdk::CIntPair(5, 5)); // a plain number is a range of one
    EXPECT_EQ(node.GetRange("Missing", {1, 2}), Sdk::CIntPair(1, 2));
    EXPECT_EQ(node.GetChildFloatPair("Pair"), Sdk::CFloatPair(640.0f, 480.0f));
    EXPECT_EQ(node.GetChildFloatPair("Missing", {0.5f, 1.5f}), Sdk::CFloatPair(0.5f, 1.5f));

    EXPECT_EQ(node.GetChildVector3("Vector"), (Sdk::CFloat3{1.5f, 0.0f, -2.0f}));
    EXPECT_EQ(node.GetChildVector3("Plain"), (Sdk::CFloat3{5.0f, 5.0f, 5.0f}));
    EXPECT_EQ(node.GetChildVector3("Missing", {1, 2, 3}), (Sdk::CFloat3{1, 2, 3}));
    EXPECT_EQ(node.GetChildFloat4("Colour"), (Sdk::CFloat4{0.1f, 0.2f, 0.3f, 0.4f}));
    EXPECT_EQ(node.GetChildFloat4("Vector"), (Sdk::CFloat4{1.5f, 0.0f, -2.0f, 0.0f})); // missing part: 0
    EXPECT_EQ(node.GetColorA("Missing", {1, 1, 1, 1}), (Sdk::CFloat4{1, 1, 1, 1}));

    EXPECT_EQ(node.GetChildIntList("List"), (std::vector<int32_t>{4, 2, 0, 6}));
    EXPECT_TRUE(node.GetChildIntList("Plain").empty());
    EXPECT_TRUE(node.GetChildIntList("Missing").empty());

    EXPECT_EQ(node.FindChild("List")->GetValueStringList(), (std::vector<std::string>{"4", "2", "(6,7)", "6"}));
    EXPECT_EQ(node.FindChild("Text")->GetValueStringList(), (std::vector<std::string>{"hello"}));
    EXPECT_TRUE(CDataTree().GetValueStringList().empty());
}

TEST(DataTree, DeepTreesAreCopiedAndDeletedWithoutRecursionTrouble) {
    auto root = std::make_unique<CDataTree>("root");
    CDataTree* node = root.get();
    for (int i = 0; i < 200000; ++i) node = node->CreateChild("n");
    node->GetValue().SetString("bottom");
    EXPECT_EQ(root->FindDescendant("missing"), nullptr);
    CDataTree copy = *root;
    const CDataTree* walk = &copy;
    while (walk->GetChildCount()) walk = walk->GetChild(0);
    EXPECT_EQ(walk->GetValueString(), "bottom");
    root.reset(); // neither deletion may overflow the stack
}
