// Writes MS-NRBF records one by one, exactly as the format lays them out. It checks nothing about
// the graph (ids, order, references): that is the job of graph_writer.h, which decides what to
// write. Tests use it directly to build streams byte for byte from the format's description.
//
//   RecordWriter w;
//   w.Header(1);
//   w.Library(2, "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
//   w.ClassWithMembersAndTypes(1, "Point", {"x"}, {TypeInfo::Prim(PrimitiveType::Int32)}, 2);
//   w.PrimitiveValue(Primitive::Int32(7));
//   w.MessageEnd();
//   std::string bytes = w.Take();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/nrbf/format.h"
#include "engine/nrbf/model.h"

namespace Engine::Nrbf {

class RecordWriter {
  public:
    void Header(std::int32_t rootId, std::int32_t headerId = -1, std::int32_t major = 1,
                std::int32_t minor = 0);
    void Library(std::int32_t id, std::string_view name);
    void ClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                  const std::vector<std::string>& members,
                                  const std::vector<TypeInfo>& types, std::int32_t libraryId);
    void SystemClassWithMembersAndTypes(std::int32_t id, std::string_view name,
                                        const std::vector<std::string>& members,
                                        const std::vector<TypeInfo>& types);
    void ClassWithMembers(std::int32_t id, std::string_view name,
                          const std::vector<std::string>& members, std::int32_t libraryId);
    void SystemClassWithMembers(std::int32_t id, std::string_view name,
                                const std::vector<std::string>& members);
    void ClassWithId(std::int32_t id, std::int32_t metadataId);
    void ObjectString(std::int32_t id, std::string_view text);
    void MemberReference(std::int32_t idRef);
    void ObjectNull();
    void ObjectNullMultiple256(std::uint8_t count);
    void ObjectNullMultiple(std::int32_t count);
    // Nulls as the formatter writes a run of them: one ObjectNull, or the shortest multiple.
    void Nulls(std::int32_t count);
    void MemberPrimitiveTyped(const Primitive& value);
    // A value without a record, as members of a primitive type and primitive array elements are.
    void PrimitiveValue(const Primitive& value);
    void ArraySinglePrimitive(std::int32_t id, const PrimitiveArray& values);
    // The element records follow these two.
    void ArraySingleObject(std::int32_t id, std::int32_t length);
    void ArraySingleString(std::int32_t id, std::int32_t length);
    void BinaryArray(std::int32_t id, ArrayType type, const std::vector<std::int32_t>& lengths,
                     const std::vector<std::int32_t>& lowerBounds, const TypeInfo& element);
    // The elements of a BinaryArray of a primitive type, without records.
    void PrimitiveValues(const PrimitiveArray& values);
    void MessageEnd();

    // Raw pieces, for streams that break the rules on purpose.
    void U8(std::uint8_t v) { out_.push_back(static_cast<char>(v)); }
    void I32(std::int32_t v);
    void LengthPrefixedString(std::string_view text);
    void Raw(std::string_view bytes) { out_.append(bytes); }

    void Reserve(std::size_t bytes) { out_.reserve(bytes); }
    const std::string& bytes() const { return out_; }
    std::string Take() { return std::move(out_); }

  private:
    void Record(RecordType t) { U8(static_cast<std::uint8_t>(t)); }
    void ClassInfo(std::int32_t id, std::string_view name, const std::vector<std::string>& members);
    void MemberTypeInfo(const std::vector<TypeInfo>& types);
    void AdditionalInfo(const TypeInfo& type);

    std::string out_;
};

}  // namespace Engine::Nrbf
