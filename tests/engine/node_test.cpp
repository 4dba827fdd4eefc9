#include "engine/node.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// The children's tags in drawing order.
std::string Order(const Node& parent) {
    std::string out;
    for (const auto& child : parent.children())
        out += std::to_string(child->tag());
    return out;
}

TEST(NodeOrder, ChildrenDrawByZOrderThenByWhenTheyWereAddedOrLastGivenTheirZOrder) {
    struct Move {
        int child; // a tag
        int zOrder;
        const char* order; // the tags after the move
    };
    const Move moves[] = {
        {.child = 1, .zOrder = 0, .order = "2314"}, // the newest of its z-order draws last in it
        {.child = 4, .zOrder = -1, .order = "4231"}, {.child = 3, .zOrder = 5, .order = "4213"},
        {.child = 2, .zOrder = 5, .order = "4132"},  {.child = 4, .zOrder = 5, .order = "1324"},
        {.child = 1, .zOrder = 5, .order = "3241"},
    };
    auto parent = Node::create();
    std::vector<std::shared_ptr<Node>> nodes;
    for (int tag = 1; tag <= 4; ++tag) {
        nodes.push_back(Node::create());
        parent->addChild(nodes.back(), tag == 4 ? 1 : 0, tag);
    }
    ASSERT_EQ(Order(*parent), "1234");
    for (const Move& move : moves) {
        nodes[static_cast<std::size_t>(move.child - 1)]->setZOrder(move.zOrder);
        EXPECT_EQ(Order(*parent), move.order) << move.child << " to " << move.zOrder;
    }
    // A child added later at a z-order already used draws after those there.
    parent->addChild(Node::create(), 5, 5);
    EXPECT_EQ(Order(*parent), "32415");
}

} // namespace
