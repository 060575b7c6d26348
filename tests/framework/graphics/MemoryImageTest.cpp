// Render targets on the recording GL: sizes, formats, ids and the GL calls of their life.
#include "RecordingFixture.h"

#include "framework/graphics/MemoryImage.h"

#include <string>
#include <vector>

namespace Veze
{
namespace
{

using Strings = std::vector<std::string>;

class MemoryImageTest : public Test::RecordingFixture
{
};

TEST_F(MemoryImageTest, CreateMakesAPowerOfTwoTargetWithAFramebuffer)
{
    // ResetRenderer does not touch this counter, so it is set here to make the expected id
    // independent of the tests that ran before.
    NextId = 1;
    MemoryImage img;
    img.Create(300, 20, PixelFormat_Default);
    EXPECT_EQ(img.mRenderTargetId, 1);
    EXPECT_EQ(img.mTextureWidth, 512);
    EXPECT_EQ(img.mTextureHeight, 32);
    EXPECT_EQ(img.mPixelFormat, PixelFormat_RGBA4444);
    // The used part of the texture is 300 / 512 = 0.5859375 across and 20 / 32 = 0.625 down.
    EXPECT_FLOAT_EQ(img.mMaxU, 0.5859375f);
    EXPECT_FLOAT_EQ(img.mMaxV, 0.625f);
    EXPECT_EQ(img.mWidth, 300);
    EXPECT_EQ(img.mFullHeight, 20);
    EXPECT_TRUE(img.mOwnsTexture);
    EXPECT_TRUE(img.mLinearFilter);
    const std::string tex = std::to_string(img.mTexture);
    const std::string fb = std::to_string(img.mFrameBuffer);
    // In GL terms this is an RGBA texture of type GL_UNSIGNED_SHORT_4_4_4_4. The last argument is
    // recorded as 0 because a render target is allocated without pixel data.
    EXPECT_EQ(mGL.Calls("TexImage2D"), Strings{"TexImage2D(3553, 0, 6408, 512, 32, 0, 6408, 32819, 0)"});
    // The texture becomes colour attachment 0 of the framebuffer, at mip level 0.
    EXPECT_EQ(mGL.Calls("FramebufferTexture2DOES"),
              Strings{"FramebufferTexture2DOES(36160, 36064, 3553, " + tex + ", 0)"});
    EXPECT_EQ(mGL.Calls("CheckFramebufferStatusOES").size(), 1u);
    EXPECT_EQ(mGL.Calls("Clear"), Strings{"Clear(16384)"});
    // The texture bound before is bound again at the end.
    EXPECT_EQ(mGL.Describe().back(), "BindTexture(3553, 0)");
    // Create leaves the new target as the last one drawn to, here the id set up through NextId.
    EXPECT_EQ(LastDrawTarget, 1u);
}

TEST_F(MemoryImageTest, SmallTargetsAreAtLeastSixteenAndIdsFollowEachOther)
{
    MemoryImage a;
    a.Create(8, 8, PixelFormat_RGBA8888);
    // 8 is already a power of two, so only the minimum of 16 can enlarge it. Half of each side is
    // then used, hence the 0.5 limits.
    EXPECT_EQ(a.mTextureWidth, 16);
    EXPECT_EQ(a.mTextureHeight, 16);
    EXPECT_FLOAT_EQ(a.mMaxU, 0.5f);
    EXPECT_FLOAT_EQ(a.mMaxV, 0.5f);
    EXPECT_EQ(mGL.Calls("TexImage2D"), Strings{"TexImage2D(3553, 0, 6408, 16, 16, 0, 6408, 5121, 0)"});
    // A DDImage draws its id from the same counter as a MemoryImage, so the two never share one
    // here.
    DDImage b;
    b.Create(1, 1, PixelFormat_RGB565);
    EXPECT_EQ(b.mRenderTargetId, a.mRenderTargetId + 1);
}

TEST_F(MemoryImageTest, DestructionReleasesWhatCreateMade)
{
    {
        // An image on which Create was never called has no GL objects, and its destructor must not
        // issue any delete call.
        MemoryImage never;
    }
    EXPECT_TRUE(mGL.mCalls.empty());
    unsigned tex = 0;
    unsigned fb = 0;
    {
        MemoryImage img;
        img.Create(4, 4, PixelFormat_RGBA8888);
        tex = img.mTexture;
        fb = img.mFrameBuffer;
        // The GL names are copied out while the image lives, and the record is emptied so that
        // only the destructor's calls remain in it.
        mGL.ClearRecord();
    }
    // The order matters to this check: the framebuffer goes first, then the texture attached to
    // it.
    EXPECT_EQ(mGL.Describe(), (Strings{"DeleteFramebuffersOES(1, " + std::to_string(fb) + ")",
                                       "DeleteTextures(1, " + std::to_string(tex) + ")"}));
}

TEST_F(MemoryImageTest, PixelImageUploadsIntoAPaddedTexture)
{
    std::vector<uint32_t> pixels(20 * 10, 0xFFFFFFFF);
    // An image made from pixels is no render target, so it has neither an id nor a framebuffer.
    // Its 20x10 pixels go into a 32x16 texture in two steps: an allocation without data, then an
    // upload of just the used area.
    DDImage img(PixelFormat_RGBA8888, 20, 10, pixels.data());
    EXPECT_EQ(img.mRenderTargetId, 0);
    EXPECT_EQ(img.mFrameBuffer, 0u);
    EXPECT_FLOAT_EQ(img.mMaxU, 20.0f / 32);
    EXPECT_FLOAT_EQ(img.mMaxV, 10.0f / 16);
    EXPECT_EQ(mGL.Calls("TexImage2D"), Strings{"TexImage2D(3553, 0, 6408, 32, 16, 0, 6408, 5121, 0)"});
    EXPECT_EQ(mGL.Calls("TexSubImage2D"), Strings{"TexSubImage2D(3553, 0, 0, 0, 20, 10, 6408, 5121, 1)"});

    // With this extension present, the next image gets a texture of exactly its own size. No
    // padding is needed, so the pixels go up with TexImage2D itself and the coordinates reach 1.
    mGL.mExtensions += " GL_APPLE_texture_2D_limited_npot";
    DDImage exact(PixelFormat_RGBA8888, 20, 10, pixels.data());
    EXPECT_FLOAT_EQ(exact.mMaxU, 1.0f);
    EXPECT_EQ(mGL.Calls("TexImage2D").back(), "TexImage2D(3553, 0, 6408, 20, 10, 0, 6408, 5121, 1)");
}

} // namespace
} // namespace Veze
