#pragma once

#include <QAnyStringView>
#include <QString>
#include <QStringList>

#include <memory>
#include <unordered_map>
#include <vector>

class QXmlStreamReader;

// A Lenex document in memory as the import walks it: its elements with their
// names and attributes, in document order. Lenex carries its data in
// attributes, so text, comments and processing instructions are not kept.
// The tree is read in one pass of the XML reader and costs a few small
// records per element, where a full document object model costs many times
// the file's size.
namespace lenex {

class TLenexElement;

namespace detail {

struct TTreeNodes {
    struct Node {
        int name = 0;
        int firstChild = -1;
        int lastChild = -1;
        int next = -1;
        // One past the last element below this one: a subtree is a run of nodes.
        int end = 0;
        int firstAttribute = 0;
        int attributeCount = 0;
    };
    struct Attribute {
        int name = 0;
        QString value;
    };
    std::vector<Node> nodes;  // the document element first
    std::vector<Attribute> attributes;
    QStringList names;
};

} // namespace detail

// An element of a tree, or none (isNull). It keeps the tree it belongs to
// alive, as a handle on a document element does.
class TLenexElement {
public:
    TLenexElement() = default;

    bool isNull() const { return !tree_; }
    QString tagName() const;
    bool hasAttribute(QAnyStringView name) const;
    // The attribute's value, or defaultValue when the element has none of that name.
    QString attribute(QAnyStringView name, const QString& defaultValue = QString()) const;
    // The first child element of that name (of any name when name is empty).
    TLenexElement firstChildElement(QAnyStringView name = {}) const;
    // The next sibling element of that name (of any name when name is empty).
    TLenexElement nextSiblingElement(QAnyStringView name = {}) const;
    // Whether an element of that name lies anywhere below this one.
    bool hasDescendant(QAnyStringView name) const;

private:
    friend class TLenexTree;
    TLenexElement(std::shared_ptr<const detail::TTreeNodes> tree, int index)
        : tree_(std::move(tree))
        , index_(index)
    {
    }
    const detail::TTreeNodes::Node& node() const { return tree_->nodes[static_cast<size_t>(index_)]; }
    bool named(int node, QAnyStringView name) const;
    // The attribute of that name, or none.
    const detail::TTreeNodes::Attribute* findAttribute(QAnyStringView name) const;
    // The first element of that name on the chain of siblings that starts
    // at the node (-1: none).
    TLenexElement firstNamedFrom(int sibling, QAnyStringView name) const;

    std::shared_ptr<const detail::TTreeNodes> tree_;
    int index_ = -1;
};

class TLenexTree {
public:
    // The outermost element; null for an empty tree.
    TLenexElement documentElement() const;
    void clear() { tree_.reset(); }

    // Builds the tree from a reader's tokens: the owner reads each token and
    // hands on its start and end elements.
    class Builder {
    public:
        Builder();
        void startElement(const QXmlStreamReader& reader);
        void endElement();
        TLenexTree finish();

    private:
        int nameIndex(QStringView name);

        std::shared_ptr<detail::TTreeNodes> tree_;
        std::vector<int> open_;
        // Name positions by the hash of the name.
        std::unordered_multimap<size_t, int> namesByHash_;
    };

private:
    std::shared_ptr<const detail::TTreeNodes> tree_;
};

} // namespace lenex
