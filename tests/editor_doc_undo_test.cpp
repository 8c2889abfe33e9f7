// The undo history and the modified flag, with plain numbers standing in
// for maps: each change gives the document a new number, and a reference
// history checks what undo and redo bring back.

#include "UndoQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A document whose "map" is a number. Every change first takes a snapshot,
// as the document does before an edit.
struct TNumberDoc {
    TUndoQueue<int> queue;
    int current = 0;
    int next = 1;
    // Reference: every state in order and the position of the current one.
    std::vector<int> states{0};
    size_t pos = 0;

    void change()
    {
        queue.push(current);
        current = next++;
        queue.setModified(true);
        states.resize(pos + 1);
        states.push_back(current);
        ++pos;
    }
    void save() { queue.setModified(false); }
    void undo()
    {
        ASSERT_TRUE(queue.canUndo());
        queue.undo(current);
        --pos;
    }
    void redo()
    {
        ASSERT_TRUE(queue.canRedo());
        queue.redo(current);
        ++pos;
    }
    void run(char op)
    {
        switch (op) {
        case 'c': change(); break;
        case 's': save(); break;
        case 'u': undo(); break;
        case 'r': redo(); break;
        default: FAIL() << "unknown step " << op;
        }
    }
};

std::string repeat(char c, int n)
{
    return std::string(static_cast<size_t>(n), c);
}

struct TFlagCase {
    const char *name;
    std::string steps;    // c change, s save, u undo, r redo
    std::string modified; // the flag after each step
};

class UndoModifiedFlag : public testing::TestWithParam<TFlagCase> {};

TEST_P(UndoModifiedFlag, FollowsTheSavedState)
{
    const TFlagCase &c = GetParam();
    ASSERT_EQ(c.steps.size(), c.modified.size());
    TNumberDoc doc;
    for (size_t i = 0; i < c.steps.size(); ++i) {
        const unsigned long count = doc.queue.getChangeCount();
        doc.run(c.steps[i]);
        // Every change, undo and redo counts; a save does not.
        ASSERT_EQ(c.steps[i] == 's' ? count : count + 1, doc.queue.getChangeCount()) << "after step " << i;
        ASSERT_EQ(doc.queue.isModified(), c.modified[i] == '1')
            << "after step " << i << " '" << c.steps[i] << "' of " << c.steps;
        // Undo and redo bring back exactly the states of the edits.
        ASSERT_EQ(doc.current, doc.states[doc.pos]) << "after step " << i;
        ASSERT_LE(doc.queue.size(), TUndoQueue<int>::kMaxSize);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, UndoModifiedFlag,
    testing::Values(
        TFlagCase{"SaveChangeUndoRedo", "scur", "0101"},
        TFlagCase{"ChangeSaveUndoRedo", "csur", "1010"},
        TFlagCase{"TwoChangesBackToSaved", "sccuurr", "0111011"},
        // A change made at the saved state after undoing back to it.
        TFlagCase{"ChangeAtSavedStateAfterUndo", "sccuucur", "01110101"},
        // A change after undo drops the redo part; the saved state lies
        // before it and still counts.
        TFlagCase{"ChangeAfterUndoKeepsOlderSaved", "scccuucuu", "011111110"},
        // The saved state lay in the dropped redo part: never clean again.
        TFlagCase{"SavedStateInDroppedRedo", "ccsuucur", "11011111"},
        // Saving after an undo: the redo state is a change again.
        TFlagCase{"SaveAfterUndo", "ccusru", "111010"},
        // 33 changes after a save: the saved state was the oldest snapshot
        // and is dropped, so no undo or redo comes back to it.
        TFlagCase{"SavedSnapshotDropped", "s" + repeat('c', 33) + repeat('u', 32) + repeat('r', 32),
                  "0" + repeat('1', 33 + 32 + 32)},
        // 32 changes after a save keep it: the last undo is clean.
        TFlagCase{"SavedSnapshotKept", "s" + repeat('c', 32) + repeat('u', 32) + "r",
                  "0" + repeat('1', 32 + 31) + "01"}),
    [](const testing::TestParamInfo<TFlagCase> &info) { return std::string(info.param.name); });

TEST(UndoQueue, KeepsAtMost32Snapshots)
{
    TNumberDoc doc;
    for (int i = 0; i < 40; ++i)
        doc.change();
    EXPECT_EQ(doc.queue.size(), 32u);
    int undos = 0;
    while (doc.queue.canUndo()) {
        doc.undo();
        ++undos;
    }
    EXPECT_EQ(undos, 32);
    EXPECT_EQ(doc.current, 8); // states 0..7 were dropped
    EXPECT_EQ(doc.queue.size(), 32u);
    while (doc.queue.canRedo())
        doc.redo();
    EXPECT_EQ(doc.current, 40);
}

TEST(UndoQueue, ChangeAfterUndoDropsTheRedoPart)
{
    TNumberDoc doc;
    for (int i = 0; i < 5; ++i)
        doc.change();
    doc.undo();
    doc.undo();
    EXPECT_TRUE(doc.queue.canRedo());
    doc.change();
    EXPECT_FALSE(doc.queue.canRedo());
    EXPECT_EQ(doc.queue.size(), 4u);
    doc.undo();
    EXPECT_EQ(doc.current, 3);
}

TEST(UndoQueue, ClearDropsTheHistoryButNotTheFlagOrTheChangeCount)
{
    TNumberDoc doc;
    doc.change();
    doc.change();
    doc.undo();
    const unsigned long count = doc.queue.getChangeCount();
    doc.queue.clear();
    EXPECT_EQ(count, doc.queue.getChangeCount());
    EXPECT_FALSE(doc.queue.canUndo());
    EXPECT_FALSE(doc.queue.canRedo());
    EXPECT_EQ(doc.queue.size(), 0u);
    EXPECT_EQ(doc.queue.getSavedIndex(), TUndoQueue<int>::kMaxSize);
    EXPECT_TRUE(doc.queue.isModified());
}

TEST(UndoQueueDeath, UndoAndRedoNeedAHistory)
{
    TUndoQueue<int> queue;
    int current = 0;
    EXPECT_DEATH(queue.undo(current), "canUndo");
    EXPECT_DEATH(queue.redo(current), "canRedo");
}

} // namespace
