-- The special area's front and back are each a picture of their own. A picture kept under the
-- area's name takes the side its call named, as its record keeps it: the back's when that says
-- "special_back_body", else the front's.
UPDATE files SET description = CASE
    WHEN EXISTS (
      SELECT 1 FROM records
      WHERE records.user_id = files.user_id AND records.kind = 'partImage'
        AND CASE WHEN json_valid(records.fields) THEN json_extract(records.fields, '$.partImage') END = files.stored_name
        AND CASE WHEN json_valid(records.fields) THEN json_extract(records.fields, '$.description') END
            = 'special_back_body')
    THEN 'Special Areas of Interest (back)'
    ELSE 'Special Areas of Interest (front)'
  END
WHERE kind = 'partImage' AND description = 'Special Areas of Interest';
