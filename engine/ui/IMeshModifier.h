#pragma once
// A component that changes the triangle list of the UI graphic (image or text) on its object.
// Whenever that graphic's mesh is rebuilt, every modifier on the object is handed the list in
// component order and may change it or add to it; what the last one leaves is drawn. A mesh is
// rebuilt only when something that shapes it changed: the graphic's content, colour or
// rectangle, or a modifier's MeshKey (a steady frame reuses the last list).
//
// The list holds three vertices per triangle in the graphic's local units. An image's list is the
// triangles of its picture; a text's list is one quad (six vertices) per glyph, whose first
// vertex's first texture coordinates hold (corner x, corner y, glyph number, 0): the glyph is
// drawn where that vertex went, in its colour, so effects that move and recolour whole quads
// (shadows, outlines) show as drawn.
#include "engine/ui/UIVertex.h"

#include <cstddef>
#include <vector>

namespace eng {

class IMeshModifier {
 public:
  virtual ~IMeshModifier() = default;
  virtual void ModifyVertices(std::vector<UIVertex>& verts) = 0;
  // Changes whenever the modifier would change a list differently (a setting changed).
  virtual std::size_t MeshKey() const = 0;
};

}  // namespace eng
