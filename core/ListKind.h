#pragma once

namespace kv {

// Which of the main window's two lists a model, a drag or a request belongs to.
enum class ListKind { DemoList, PlayList };

}  // namespace kv
