/*
 * Keeps a Lenex document as flat arrays of nodes, attributes and names, which refer to each other
 * by index. The Builder fills them in document order from the start and end tags of an XML reader,
 * and finish hands them over as a tree. A TLenexElement is a tree pointer with an index; lookups
 * on a null element give null, false or the default, so calls can be chained without checks
 * between them.
 */
#include "lenex/LenexTree.h"

#include <QXmlStreamReader>

namespace lenex {

QString TLenexElement::tagName() const
{
    return isNull() ? QString() : tree_->names[node().name];
}

// An empty name matches each element, which lets callers ask for the first child or next sibling
// of whatever name.
bool TLenexElement::named(int node, QAnyStringView name) const
{
    return name.isEmpty() || QAnyStringView::equal(tree_->names[tree_->nodes[static_cast<size_t>(node)].name], name);
}

const detail::TTreeNodes::Attribute* TLenexElement::findAttribute(QAnyStringView name) const
{
    if (isNull())
        return nullptr;
    const detail::TTreeNodes::Node& element = node();
    // The attributes of one element lie next to each other in the shared array.
    for (int i = element.firstAttribute; i < element.firstAttribute + element.attributeCount; ++i) {
        const detail::TTreeNodes::Attribute& found = tree_->attributes[static_cast<size_t>(i)];
        if (QAnyStringView::equal(tree_->names[found.name], name))
            return &found;
    }
    return nullptr;
}

bool TLenexElement::hasAttribute(QAnyStringView name) const
{
    return findAttribute(name) != nullptr;
}

QString TLenexElement::attribute(QAnyStringView name, const QString& defaultValue) const
{
    // The default replaces a missing attribute, not an empty one.
    const detail::TTreeNodes::Attribute* found = findAttribute(name);
    return found ? found->value : defaultValue;
}

TLenexElement TLenexElement::firstNamedFrom(int sibling, QAnyStringView name) const
{
    // A negative index ends the chain of siblings.
    for (; sibling >= 0; sibling = tree_->nodes[static_cast<size_t>(sibling)].next)
        if (named(sibling, name))
            return TLenexElement(tree_, sibling);
    return {};
}

TLenexElement TLenexElement::firstChildElement(QAnyStringView name) const
{
    return isNull() ? TLenexElement() : firstNamedFrom(node().firstChild, name);
}

TLenexElement TLenexElement::nextSiblingElement(QAnyStringView name) const
{
    return isNull() ? TLenexElement() : firstNamedFrom(node().next, name);
}

bool TLenexElement::hasDescendant(QAnyStringView name) const
{
    if (isNull())
        return false;
    // Descendants directly follow their element, up to end. With root 0, its child 1, grandchild 2
    // and second child 3, element 1 has end 3, so just node 2 is looked at.
    const int end = node().end;
    for (int i = index_ + 1; i < end; ++i)
        if (named(i, name))
            return true;
    return false;
}

TLenexElement TLenexTree::documentElement() const
{
    if (!tree_ || tree_->nodes.empty())
        return {};
    return TLenexElement(tree_, 0);
}

TLenexTree::Builder::Builder()
    : tree_(std::make_shared<detail::TTreeNodes>())
{
}

// Each distinct name is stored once. Different names can share a hash, so the text itself is
// compared too.
int TLenexTree::Builder::nameIndex(QStringView name)
{
    const size_t hash = qHash(name);
    const auto [from, to] = namesByHash_.equal_range(hash);
    for (auto it = from; it != to; ++it)
        if (tree_->names[it->second] == name)
            return it->second;
    tree_->names.append(name.toString());
    const int index = static_cast<int>(tree_->names.size()) - 1;
    namesByHash_.emplace(hash, index);
    return index;
}

void TLenexTree::Builder::startElement(const QXmlStreamReader& reader)
{
    detail::TTreeNodes& tree = *tree_;
    const int index = static_cast<int>(tree.nodes.size());
    detail::TTreeNodes::Node node;
    node.name = nameIndex(reader.qualifiedName());
    node.firstAttribute = static_cast<int>(tree.attributes.size());
    const QXmlStreamAttributes attributes = reader.attributes();
    node.attributeCount = static_cast<int>(attributes.size());
    for (const QXmlStreamAttribute& attribute : attributes)
        tree.attributes.push_back({nameIndex(attribute.qualifiedName()), attribute.value().toString()});
    // Linking comes before push_back, as growing the array may invalidate the parent reference.
    if (!open_.empty()) {
        detail::TTreeNodes::Node& parent = tree.nodes[static_cast<size_t>(open_.back())];
        if (parent.lastChild >= 0)
            tree.nodes[static_cast<size_t>(parent.lastChild)].next = index;
        else
            parent.firstChild = index;
        parent.lastChild = index;
    }
    tree.nodes.push_back(node);
    open_.push_back(index);
}

void TLenexTree::Builder::endElement()
{
    // An end tag without an open element is ignored.
    if (open_.empty())
        return;
    tree_->nodes[static_cast<size_t>(open_.back())].end = static_cast<int>(tree_->nodes.size());
    open_.pop_back();
}

TLenexTree TLenexTree::Builder::finish()
{
    TLenexTree result;
    result.tree_ = std::move(tree_);
    // A fresh tree lets the builder be used again; the name indexes are cleared because they point
    // into the one handed over.
    tree_ = std::make_shared<detail::TTreeNodes>();
    open_.clear();
    namesByHash_.clear();
    return result;
}

} // namespace lenex
