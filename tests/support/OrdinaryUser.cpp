/*
 * As root, gives the tree to uid and gid 65534 and switches the thread's file-system identity to
 * it; the destructor switches back to 0 only when the switch happened. Run by any other user, it
 * does nothing.
 */
#include "support/OrdinaryUser.h"

#include <gtest/gtest.h>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <sys/fsuid.h>
#include <unistd.h>

namespace plexon::test {

namespace {
constexpr uid_t kNobody = 65534;

void giveTo(const QString& tree, uid_t user)
{
    // `lchown` changes a symbolic link itself and not its target. An ASSERT failure returns from
    // `giveTo` at the first path that fails.
    ASSERT_EQ(::lchown(QFile::encodeName(tree).constData(), user, user), 0) << tree.toStdString();
    for (QDirIterator it(tree, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        ASSERT_EQ(::lchown(QFile::encodeName(path).constData(), user, user), 0) << path.toStdString();
    }
}
}  // namespace

OrdinaryUser::OrdinaryUser(const QString& tree)
{
    if (::geteuid() != 0) return;
    giveTo(tree, kNobody);
    // setfsuid answers with the identity before the change, whether or not it changed.
    ::setfsgid(kNobody);
    ::setfsuid(kNobody);
    switched_ = true;
    // The second call returns the identity already in force, so it equals `kNobody` only if the
    // first call took effect.
    EXPECT_EQ(::setfsuid(kNobody), int(kNobody));
    EXPECT_TRUE(QFileInfo(tree).isDir()) << "the folders above " << tree.toStdString()
                                         << " cannot be passed by an ordinary user";
}

OrdinaryUser::~OrdinaryUser()
{
    if (!switched_) return;
    ::setfsuid(0);
    ::setfsgid(0);
}

}  // namespace plexon::test
