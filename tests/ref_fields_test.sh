#!/usr/bin/env bash
# No class or struct of the game keeps a raw pointer or reference to a scene object, a component,
# a behaviour or a widget (each is a Ref<T>); and the checker does catch such fields, of every
# spelling, class-wide ones too, in a planted tree, while it lets locals, parameters and other
# pointers pass.
set -euo pipefail
src="$2"
python3 "$src/tools/check-ref-fields" "$src"

tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/engine" "$tmp/screens"
cat >"$tmp/engine/kinds.h" <<'EOF'
#pragma once
namespace vt {
class Scene;
class SceneObject {};
class Component {};
template <class Derived, class Base = Component>
class Cloneable : public Base {};
class Widget : public Component {};
class Image final : public Cloneable<Image, Widget> {};
class Button final : public Cloneable<Button, Widget> {};
class Behaviour : public Component {};
template <class Derived>
class BehaviourBase : public Cloneable<Derived, Behaviour> {};
}  // namespace vt
EOF
# The clean tree: handles, pointers to what no scene destroys, and pointers that are not fields.
cat >"$tmp/screens/page.h" <<'EOF'
#pragma once
#include <functional>
#include <vector>
#include "engine/kinds.h"
namespace vt {
struct Service {};
class Page final : public BehaviourBase<Page> {
public:
    static constexpr int kPerPage = 20;
    static Page& of(Scene& scene);
    Ref<SceneObject> panel;
    std::vector<Ref<Button>> cells;
    Scene* scene = nullptr;
    const Service& service;
    const char* title = "page";
    std::function<void(Button*)> onPress;
    Button* find(int k) const;
    SceneObject& root() { SceneObject* o = nullptr; return *o; }
    void open(Image* face, Widget& w) {
        struct Local { Button* b; };
        Button* local = nullptr;
        (void)local;
    }
    int count{3}, pages = 2;
};
}  // namespace vt
EOF
python3 "$src/tools/check-ref-fields" "$tmp" screens >/dev/null

# The planted faults, one of each kind of declaration; the line of each is where its name is.
cat >"$tmp/screens/dialog.h" <<'EOF'
#pragma once
#include <array>
#include <optional>
#include <vector>
#include "screens/page.h"
namespace vt {
struct DialogParts {
    std::vector<Button*> cells;
    SceneObject& root;
};
class Dialog final : public BehaviourBase<Dialog> {
    const Page* page = nullptr;
    std::array<Image*, 3> faces;
    std::optional<Widget*> focus;
    void show() {}
    Scene* scene_ = nullptr;
    Image *icon, *badge;
    static inline Dialog* open = nullptr;
};
}  // namespace vt
EOF
cat >"$tmp/screens/dialog.cpp" <<'EOF'
#include "screens/dialog.h"
namespace vt {
namespace {
struct Row { Button* button = nullptr; int index = 0; };
}  // namespace
}  // namespace vt
EOF
if out="$(python3 "$src/tools/check-ref-fields" "$tmp" screens 2>&1)"; then
  echo "raw fields to destroyable objects passed the check" >&2
  exit 1
fi
expected="screens/dialog.cpp:4: raw pointer field \`button\` to destroyable type \`Button\`; use Ref<Button>
screens/dialog.h:8: raw pointer field \`cells\` to destroyable type \`Button\`; use Ref<Button>
screens/dialog.h:9: raw pointer field \`root\` to destroyable type \`SceneObject\`; use Ref<SceneObject>
screens/dialog.h:12: raw pointer field \`page\` to destroyable type \`Page\`; use Ref<Page>
screens/dialog.h:13: raw pointer field \`faces\` to destroyable type \`Image\`; use Ref<Image>
screens/dialog.h:14: raw pointer field \`focus\` to destroyable type \`Widget\`; use Ref<Widget>
screens/dialog.h:17: raw pointer field \`icon\` to destroyable type \`Image\`; use Ref<Image>
screens/dialog.h:17: raw pointer field \`badge\` to destroyable type \`Image\`; use Ref<Image>
screens/dialog.h:18: raw pointer field \`open\` to destroyable type \`Dialog\`; use Ref<Dialog>
9 raw field(s) to destroyable objects"
if [[ "$out" != "$expected" ]]; then
  diff <(echo "$expected") <(echo "$out") >&2 || true
  exit 1
fi
echo "ref fields: ok"
