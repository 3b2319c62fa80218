#pragma once

#include <iterator>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "host/strings.h"

namespace translator {

/// The nodes of one parent, by level.
template <typename Node>
using Siblings = std::multimap<int, std::unique_ptr<Node>>;

template <typename Node>
Node* first_of(const Siblings<Node>& siblings) {
  return siblings.empty() ? nullptr : siblings.begin()->second.get();
}

/// What a node has of its tree. A top-level node has no parent.
template <typename Node>
struct Branch {
  std::string name;
  int level = 0;
  /// Orders the siblings that have the same level.
  int rank = 0;
  Node* parent = nullptr;
  Node* previous = nullptr;
  Node* next = nullptr;
  Siblings<Node> children;

  Node* first_child() const { return first_of(children); }
};

/// Sentences or clauses, placed by their level numbers and found by their names. A tree is at most
/// as deep as a level number is long, but may be very wide: recurse into children, never along
/// siblings.
template <typename Node>
class Tree {
 public:
  Node* first() const { return first_of(top_); }

  /// The first node of that name, in any case, in depth-first order.
  Node* find(std::string_view name) const {
    const auto found = by_name_.find(host::to_upper(name));
    return found == by_name_.end() ? nullptr : found->second;
  }

  /// Places the node: the last number is its own level, those before it are the path to its
  /// parent. None where there are no numbers or no such parent.
  Node* connect(std::unique_ptr<Node> node, std::span<const int> level_numbers) {
    if (level_numbers.empty()) return nullptr;
    Siblings<Node>* siblings = &top_;
    for (const int level : level_numbers.first(level_numbers.size() - 1)) {
      const auto parent = siblings->lower_bound(level);
      if (parent == siblings->end() || parent->first != level) return nullptr;
      node->parent = parent->second.get();
      siblings = &node->parent->children;
    }
    node->level = level_numbers.back();
    Node* const placed = insert(*siblings, std::move(node));

    Node*& first_named = by_name_[host::to_upper(placed->name)];
    if (!first_named || address(placed) < address(first_named)) first_named = placed;
    return placed;
  }

 private:
  /// A node goes before those of its own level, except that it never displaces such a first child.
  static Node* insert(Siblings<Node>& siblings, std::unique_ptr<Node> owned) {
    Node* const node = owned.get();
    auto next = siblings.lower_bound(node->level);
    if (next == siblings.begin() && next != siblings.end() && next->first == node->level) ++next;
    if (next != siblings.begin()) node->previous = std::prev(next)->second.get();
    if (next != siblings.end()) node->next = next->second.get();
    if (node->previous) node->previous->next = node;
    if (node->next) node->next->previous = node;
    if (node->previous && node->previous->level == node->level) {
      node->rank = node->previous->rank--;
    } else if (node->next) {
      node->rank = node->next->rank - 1;
    }
    siblings.emplace_hint(next, node->level, std::move(owned));
    return node;
  }

  /// Levels and ranks from the top down. Addresses compare in depth-first order.
  static std::vector<std::pair<int, int>> address(const Node* node) {
    if (!node) return {};
    auto path = address(node->parent);
    path.emplace_back(node->level, node->rank);
    return path;
  }

  Siblings<Node> top_;
  std::unordered_map<std::string, Node*> by_name_;
};

}  // namespace translator
