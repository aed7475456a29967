/*
 * Encodes a short AVI clip whose picture and tone are computed on the spot. Setup opens the
 * encoders and the output, then each pass of the frame loop encodes one picture and the stretch of
 * sound that belongs to it. One frame and one packet are reused for both streams, so each must be
 * emptied between uses. Setup failures leave the single-pass do block early and reach the shared
 * cleanup at the end.
 */
#pragma once

// Writes a small video file for the player's tests with the decoder library's own encoders: a
// picture that is red on the left half and blue on the right, and (optionally) a tone.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cmath>
#include <string>

namespace qx::test {

// The defaults give 10 frames at 10 per second, one second of video. Width and height should be
// even, as the colour planes are half the size in both directions.
struct TinyVideoShape {
    int width = 64, height = 48;
    int frames = 10;
    int fps = 10;
    bool sound = true;
};

// True when the file was written.
inline bool WriteTinyVideo(const std::string& path, const TinyVideoShape& shape = {}) {
    AVFormatContext* format = nullptr;
    // The container is fixed to AVI, whatever extension the path has.
    if (avformat_alloc_output_context2(&format, nullptr, "avi", path.c_str()) < 0 || !format) return false;
    bool ok = false;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    AVStream* videoStream = avformat_new_stream(format, nullptr);
    AVStream* audioStream = shape.sound ? avformat_new_stream(format, nullptr) : nullptr;
    // A frame sent may yield no packet yet or several, so packets are taken until the encoder has
    // none ready. Timestamps are converted from the encoder's time base to the stream's, which the
    // muxer may have changed when writing the header. The write takes over the packet's data and
    // leaves it blank for the next round.
    auto drain = [&](AVCodecContext* codec, AVStream* stream) {
        while (avcodec_receive_packet(codec, packet) == 0) {
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            av_interleaved_write_frame(format, packet);
        }
    };
    do {
        const AVCodec* mpeg4 = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
        if (!mpeg4 || !videoStream) break;
        video = avcodec_alloc_context3(mpeg4);
        video->width = shape.width;
        video->height = shape.height;
        video->pix_fmt = AV_PIX_FMT_YUV420P;
        video->time_base = AVRational{1, shape.fps};
        video->gop_size = 5;
        video->bit_rate = 400000;
        // Some containers want codec headers once in the file header. The flag only works if it is
        // set before the encoder is opened.
        if (format->oformat->flags & AVFMT_GLOBALHEADER) video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        if (avcodec_open2(video, mpeg4, nullptr) < 0) break;
        avcodec_parameters_from_context(videoStream->codecpar, video);
        videoStream->time_base = video->time_base;
        if (audioStream) {
            const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
            audio = avcodec_alloc_context3(pcm);
            audio->sample_fmt = AV_SAMPLE_FMT_S16;
            audio->sample_rate = 22050;
            AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
            av_channel_layout_copy(&audio->ch_layout, &mono);
            audio->time_base = AVRational{1, audio->sample_rate};
            if (avcodec_open2(audio, pcm, nullptr) < 0) break;
            avcodec_parameters_from_context(audioStream->codecpar, audio);
            audioStream->time_base = audio->time_base;
        }
        if (avio_open(&format->pb, path.c_str(), AVIO_FLAG_WRITE) < 0) break;
        if (avformat_write_header(format, nullptr) < 0) break;

        std::int64_t samplesDone = 0;
        // The sound is cut to match one picture: 22050 / 10 = 2205 samples. With sound off there
        // is no audio encoder and the value is not used.
        const int samplesPerFrame = audio ? audio->sample_rate / shape.fps : 0;
        for (int i = 0; i < shape.frames; ++i) {
            // Drops the last buffer and resets the fields, since the same frame may just have
            // carried sound.
            av_frame_unref(frame);
            frame->format = video->pix_fmt;
            frame->width = shape.width;
            frame->height = shape.height;
            if (av_frame_get_buffer(frame, 0) < 0) break;
            for (int y = 0; y < shape.height; ++y) {
                // Rows are addressed by linesize, which can be larger than the width because of
                // padding. At width 64, columns 0 to 31 get the brightness of red and 32 to 63
                // that of blue.
                for (int x = 0; x < shape.width; ++x) frame->data[0][y * frame->linesize[0] + x] = x < shape.width / 2 ? 82 : 41;
            }
            // The colour planes hold one value per 2 by 2 pixels, so 64 by 48 becomes 32 by 24 and
            // the red half ends at column 16.
            for (int y = 0; y < shape.height / 2; ++y) {
                for (int x = 0; x < shape.width / 2; ++x) {
                    const bool left = x < shape.width / 4;
                    frame->data[1][y * frame->linesize[1] + x] = left ? 90 : 240;   // Cb
                    frame->data[2][y * frame->linesize[2] + x] = left ? 240 : 110;  // Cr
                }
            }
            frame->pts = i;
            avcodec_send_frame(video, frame);
            drain(video, videoStream);
            if (audio) {
                av_frame_unref(frame);
                frame->format = audio->sample_fmt;
                frame->nb_samples = samplesPerFrame;
                frame->sample_rate = audio->sample_rate;
                av_channel_layout_copy(&frame->ch_layout, &audio->ch_layout);
                if (av_frame_get_buffer(frame, 0) < 0) break;
                auto* samples = reinterpret_cast<std::int16_t*>(frame->data[0]);
                for (int s = 0; s < samplesPerFrame; ++s) {
                    // Counting from samplesDone keeps the 440 Hz wave running smoothly across
                    // frame borders instead of restarting it each time.
                    samples[s] = static_cast<std::int16_t>(8000 * std::sin(2 * 3.14159265 * 440 * (samplesDone + s) / audio->sample_rate));
                }
                // Sound timestamps count samples, as the time base is one over the sample rate: 0,
                // 2205, 4410 and so on.
                frame->pts = samplesDone;
                samplesDone += samplesPerFrame;
                avcodec_send_frame(audio, frame);
                drain(audio, audioStream);
            }
        }
        // A null frame tells the encoder that the input has ended, so it gives up the packets it
        // still holds. This must come before the trailer is written.
        avcodec_send_frame(video, nullptr);
        drain(video, videoStream);
        if (audio) {
            avcodec_send_frame(audio, nullptr);
            drain(audio, audioStream);
        }
        ok = av_write_trailer(format) == 0;
    } while (false);
    // The file is closed while the format context still exists. The free calls below accept null,
    // so an early exit with no encoder opened can pass through them.
    if (format && format->pb) avio_closep(&format->pb);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_frame_free(&frame);
    av_packet_free(&packet);
    avformat_free_context(format);
    return ok;
}

}  // namespace qx::test
